#pragma once

// Draws views, windows and whole screens with cairo, and writes screens as PNG files.
//
// A view is drawn as follows, in its own (bounds) coordinates: what lies behind it (its
// background colour, or the standard look's background), its standard look when it is a
// standard control (see ui/render/StandardLooks.h), its own drawRect(), then its subviews in
// order, then whatever the standard look puts over the subviews. The view's own drawing is
// clipped to its bounds; its subviews only when it clips to bounds (scroll views always do).
// drawRect() draws on a layer of the view's own that is then laid over the view's background
// and look, so clearing a rectangle there uncovers only those, never what lies behind the view;
// a view whose drawRect() turned out to be the empty default gets no layer.
// Hidden views and views whose alpha is 0 draw nothing; a view with alpha below 1 is drawn
// whole and then blended once, so its overlapping subviews do not show through each other.
//
// The screen is the device's (320 × 568 points by default) at 1 or 2 pixels per point: the
// visible windows back to front, the status bar across the top (its clock runs from 9:41 AM
// with the device's virtual clock, so pictures are repeatable), and the alerts and action
// sheets each over its dimming shade. Of several alerts only the last shown is drawn, as the
// phone shows one alert at a time. The keyboard is not drawn.
//
// Rendering runs on the main thread, like everything of this layer.

#include "gfx/Surface.h"
#include "ui/Forward.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace gfx {
class Context;
}

namespace ui {

namespace render {
class StandardLooks;
}

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Called with every view the renderer paints, as it begins the view (before its
    // subviews), so a test can follow the order the picture is painted in.
    using PaintObserver = std::function<void(const View&)>;
    void setPaintObserver(PaintObserver observer) { m_paintObserver = std::move(observer); }

    // Draws the view with its frame placed in the context's current coordinates (those of
    // its superview's bounds). Every view drawn has its display request cleared.
    void drawView(gfx::Context&, View&) const;
    // Draws the application's screen into a context whose coordinates are screen points,
    // with the application's process current.
    void drawScreen(gfx::Context&, Application&) const;

    // The view alone, laid out first, on a transparent surface the size of its frame.
    static gfx::Surface renderView(View&, double scale = 1);
    // The application's whole screen, laid out first (the process of the application is
    // made current while it draws).
    static gfx::Surface renderScreen(Application&, double scale = 1);
    // renderScreen() written as a PNG file; false when the file could not be written.
    static bool writeScreenPng(Application&, const std::filesystem::path&, double scale = 1);

private:
    std::unique_ptr<render::StandardLooks> m_looks;
    PaintObserver m_paintObserver;
};

} // namespace ui
