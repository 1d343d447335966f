#pragma once

// The artwork of the pane bundle, painted with the drawing context: the splash image behind
// the gate, the gate's back button and the icon of the Settings entry. The PNG files under
// pane/resources/ are made from these paintings (the pane's artwork test compares them and,
// with KESTRUM_RECORD_GOLDENS=1, writes them again); the bundle ships the files.

#include "gfx/Geometry.h"
#include "gfx/Surface.h"

#include <span>

namespace gfx {
class Context;
}

namespace kestrum {

class PaneArtwork {
public:
    struct Picture {
        const char* fileName;
        gfx::Size size; // points, one pixel each
        void (*paint)(gfx::Context&, gfx::Size);
    };

    static std::span<const Picture> pictures();

    // The picture painted on a transparent surface of its size.
    static gfx::Surface render(const Picture& picture);

    static void paintSplash(gfx::Context& context, gfx::Size size);
    static void paintBackButton(gfx::Context& context, gfx::Size size);
    static void paintSettingsIcon(gfx::Context& context, gfx::Size size);
};

} // namespace kestrum
