#pragma once

// A drawing context with the phone's drawing model on top of cairo: separate fill and stroke
// colours, a drawing alpha applied to everything, a current path that fills, strokes and
// clips consume, shadows, gradients, images and text. Coordinates are points with the origin
// at the top left and y growing downwards. The fill colour is also the colour of text.

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "gfx/Gradient.h"
#include "gfx/TextLayout.h"

#include <cairo.h>
#include <memory>
#include <optional>
#include <pango/pango.h>
#include <string_view>
#include <utility>
#include <vector>

namespace gfx {

class Image;

enum class PathDrawingMode { Fill, Stroke, FillStroke };

class Context {
public:
    // Draws through the cairo context (the context keeps its own reference). `baseScale` is
    // the number of device pixels per point at the cairo context's current transform; shadow
    // offsets and blurs are measured in that base space, unaffected by later transforms.
    // The state starts as on the phone: line width 1, black fill and stroke, alpha 1,
    // antialiasing on, no shadow.
    explicit Context(cairo_t*, double baseScale = 1.0);
    ~Context();
    Context(Context&&) noexcept;
    Context& operator=(Context&&) noexcept;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Restores the graphics state saved when it was made, at the end of its scope.
    class [[nodiscard]] StateScope {
    public:
        explicit StateScope(Context& context)
            : m_context(&context)
        {
        }
        StateScope(StateScope&& other) noexcept
            : m_context(std::exchange(other.m_context, nullptr))
        {
        }
        StateScope(const StateScope&) = delete;
        StateScope& operator=(const StateScope&) = delete;
        StateScope& operator=(StateScope&&) = delete;
        ~StateScope();

    private:
        Context* m_context { nullptr };
    };

    // Saves colours, alpha, line width, antialiasing, shadow, transform and clip (not the path).
    StateScope saveState();

    // --- State -------------------------------------------------------------------------------
    // Smooth or hard edges for shapes; text is always smoothed.
    void setShouldAntialias(bool);
    void setLineWidth(double);
    // Opacity applied on top of every later drawing operation.
    void setAlpha(double);
    void setFillColor(const Color&);
    void setStrokeColor(const Color&);
    // Later drawing casts a shadow moved by offset (points in base space) and softened by blur.
    void setShadow(Size offset, double blur, const Color&);
    void clearShadow();

    // --- Transform and clip --------------------------------------------------------------------
    void translate(double dx, double dy);
    // A zero factor makes everything drawn afterwards (until the state is restored) invisible.
    void scale(double sx, double sy);
    void rotate(double radians);
    void clipToRect(const Rect&);
    // The bounding box of the drawable area in user space.
    Rect clipBoundingBox() const;

    // --- Path ------------------------------------------------------------------------------------
    void beginPath();
    void moveTo(double x, double y);
    void addLineTo(double x, double y);
    // From the current point, a line towards (x1, y1) that turns into an arc of the given
    // radius tangent to both the line current→(x1, y1) and the line (x1, y1)→(x2, y2); the
    // current point ends on the second line. With collinear points or a zero radius it is a
    // line to (x1, y1). Without a current point the path starts at (x1, y1).
    void addArcToPoint(double x1, double y1, double x2, double y2, double radius);
    void addRect(const Rect&);
    void addEllipseInRect(const Rect&);
    // A closed rectangle with corners rounded by tangent arcs, starting at the left middle.
    void addRoundedRect(const Rect&, double radius);
    void closePath();
    std::optional<Point> currentPoint() const;
    bool isPathEmpty() const;

    // --- Painting (each consumes the current path) ---------------------------------------------
    void fillPath();
    void strokePath();
    void drawPath(PathDrawingMode);
    // Intersects the clip with the current path.
    void clip();

    // The following leave the current path as it is.
    // Makes the rectangle fully transparent (within the clip).
    void clearRect(const Rect&);
    void fillRect(const Rect&);
    void strokeRect(const Rect&);
    void fillEllipseInRect(const Rect&);
    void strokeEllipseInRect(const Rect&);
    // Paints the gradient along start→end over the whole clip; by default only the band
    // between the lines through start and end, square to the gradient, is painted.
    void drawLinearGradient(const Gradient&, Point start, Point end,
        GradientDrawingOptions = GradientDrawingOptions::None);
    // Draws the image scaled to fill the rectangle.
    void drawImage(const Image&, const Rect&);
    // Draws the image at its size in points.
    void drawImageAtPoint(const Image&, Point);

    // --- Text ------------------------------------------------------------------------------------
    // Draws the text in the rectangle from its top: wrapped onto as many lines as fit with the
    // wrapping modes, and with the truncating modes wrapped with an ellipsis on the last line
    // that fits; clipped to the rectangle with Clip. Answers the size drawn.
    Size drawText(std::string_view, const Rect&, const Font&, TextAlignment = TextAlignment::Left,
        LineBreakMode = LineBreakMode::WordWrap);
    // One line with its top left at the point.
    Size drawTextAtPoint(std::string_view, Point, const Font&);
    // One line at the point no wider than width: cut by the mode (the wrapping modes keep the
    // words or characters that fit).
    Size drawTextAtPoint(std::string_view, Point, double width, const Font&, LineBreakMode);

    // Size of the text on one line. Text sizes are whole points, rounded up.
    Size measureText(std::string_view, const Font&) const;
    // Size of the text word-wrapped at maxWidth, all lines kept.
    Size measureText(std::string_view, const Font&, double maxWidth) const;
    // Size drawText would answer for a rectangle of this size.
    Size measureText(std::string_view, const Font&, Size constraint, LineBreakMode) const;

    cairo_t* cairo() const { return m_cairo; }

private:
    struct Shadow {
        Size offset;
        double blur { 0 };
        Color color;
    };
    struct State {
        Color fill { Color::black() };
        Color stroke { Color::black() };
        double alpha { 1 };
        std::optional<Shadow> shadow;
    };

    void restoreState();
    template <typename Draw> void paint(Draw&&);
    void paintShadow(cairo_pattern_t* content);
    void setSource(const Color&);
    Size drawLayout(std::string_view, Point, const Font&, const TextLayout::Options&);

    cairo_t* m_cairo { nullptr };
    double m_baseScale { 1 };
    State m_state;
    std::vector<State> m_saved;
    struct Unref {
        void operator()(PangoContext*) const;
    };
    std::unique_ptr<PangoContext, Unref> m_pango;
};

} // namespace gfx
