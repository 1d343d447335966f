#pragma once

// Paths and fills the standard looks share: rectangles with their own radius per corner,
// the back button's pointed outline, and vertical gradients that fill the current path.

#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Geometry.h"

#include <initializer_list>
#include <utility>

namespace ui::render {

class Shapes {
public:
    struct Corners {
        double topLeft { 0 };
        double topRight { 0 };
        double bottomRight { 0 };
        double bottomLeft { 0 };

        static Corners all(double radius) { return { radius, radius, radius, radius }; }
        static Corners top(double radius) { return { radius, radius, 0, 0 }; }
        static Corners bottom(double radius) { return { 0, 0, radius, radius }; }
    };

    // Adds a closed rectangle whose corners are rounded by their own radius (0: square).
    static void addRoundedRect(gfx::Context&, const gfx::Rect&, Corners);
    // Adds a closed button outline whose left edge is a point at mid height, the
    // rest a rounded rectangle.
    static void addPointedRect(gfx::Context&, const gfx::Rect&, double pointWidth, double radius);

    // Fills the current path (and consumes it) with a gradient running from the top of
    // `extent` to its bottom through the colours, spaced evenly.
    static void fillVertical(
        gfx::Context&, const gfx::Rect& extent, std::initializer_list<gfx::Color> colors);
    // The same with explicit stops, for gloss with a hard edge.
    static void fillVerticalStops(gfx::Context&, const gfx::Rect& extent,
        std::initializer_list<std::pair<double, gfx::Color>> stops);

    // The blue disc of the detail buttons, filled to its edge and ringed in white just inside;
    // it leaves the context's state as it was.
    static void paintDetailDisc(gfx::Context&, const gfx::Rect& disc);

    // A line one point wide between the points (on half points it covers whole pixels).
    static void hairline(gfx::Context&, gfx::Point from, gfx::Point to, const gfx::Color&);
    // Strokes one open line through the points in turn, in the context's stroke colour and
    // width; the current path is replaced and consumed.
    static void strokeLines(gfx::Context&, std::initializer_list<gfx::Point> points);

    // The colour a little darker (negative amount) or lighter, alpha kept.
    static gfx::Color shade(const gfx::Color&, double amount);
};

} // namespace ui::render
