#include "gfx/Context.h"

#include "gfx/AlphaBlur.h"
#include "gfx/FontLibrary.h"
#include "gfx/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <pango/pangocairo.h>

namespace gfx {

namespace {

// Keeps the current path out of the way of an operation that builds a path of its own
// (the phone's rectangle, image and text operations leave the path alone).
class PathKeeper {
public:
    explicit PathKeeper(cairo_t* cr)
        : m_cairo(cr)
        , m_path(cairo_copy_path(cr))
    {
        cairo_new_path(cr);
    }
    ~PathKeeper()
    {
        cairo_new_path(m_cairo);
        if (m_path->status == CAIRO_STATUS_SUCCESS)
            cairo_append_path(m_cairo, m_path);
        cairo_path_destroy(m_path);
    }
    PathKeeper(const PathKeeper&) = delete;
    PathKeeper& operator=(const PathKeeper&) = delete;

private:
    cairo_t* m_cairo;
    cairo_path_t* m_path;
};

void appendEllipse(cairo_t* cr, const Rect& rect)
{
    if (rect.width() == 0 || rect.height() == 0)
        return;
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_translate(cr, rect.midX(), rect.midY());
    cairo_scale(cr, rect.width() / 2, rect.height() / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_set_matrix(cr, &saved);
}

} // namespace

void Context::Unref::operator()(PangoContext* context) const
{
    g_object_unref(context);
}

Context::StateScope::~StateScope()
{
    if (m_context)
        m_context->restoreState();
}

Context::Context(cairo_t* cr, double baseScale)
    : m_cairo(cairo_reference(cr))
    , m_baseScale(baseScale)
{
    cairo_set_line_width(cr, 1);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 10);
}

Context::~Context()
{
    if (m_cairo)
        cairo_destroy(m_cairo);
}

Context::Context(Context&& other) noexcept
    : m_cairo(std::exchange(other.m_cairo, nullptr))
    , m_baseScale(other.m_baseScale)
    , m_state(other.m_state)
    , m_saved(std::move(other.m_saved))
    , m_pango(std::move(other.m_pango))
{
}

Context& Context::operator=(Context&& other) noexcept
{
    if (this != &other) {
        if (m_cairo)
            cairo_destroy(m_cairo);
        m_cairo = std::exchange(other.m_cairo, nullptr);
        m_baseScale = other.m_baseScale;
        m_state = other.m_state;
        m_saved = std::move(other.m_saved);
        m_pango = std::move(other.m_pango);
    }
    return *this;
}

// ---- State ------------------------------------------------------------------------------------

Context::StateScope Context::saveState()
{
    m_saved.push_back(m_state);
    cairo_save(m_cairo);
    return StateScope(*this);
}

void Context::restoreState()
{
    if (m_saved.empty())
        return;
    m_state = m_saved.back();
    m_saved.pop_back();
    cairo_restore(m_cairo);
}

void Context::setShouldAntialias(bool on)
{
    cairo_set_antialias(m_cairo, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void Context::setLineWidth(double width)
{
    cairo_set_line_width(m_cairo, std::max(0.0, width));
}

void Context::setAlpha(double alpha)
{
    m_state.alpha = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
}

void Context::setFillColor(const Color& color)
{
    m_state.fill = color;
}

void Context::setStrokeColor(const Color& color)
{
    m_state.stroke = color;
}

void Context::setShadow(Size offset, double blur, const Color& color)
{
    m_state.shadow = Shadow { offset, std::max(0.0, blur), color };
}

void Context::clearShadow()
{
    m_state.shadow.reset();
}

void Context::setSource(const Color& color)
{
    cairo_set_source_rgba(m_cairo, color.r, color.g, color.b, color.a * m_state.alpha);
}

// ---- Transform and clip -----------------------------------------------------------------------

void Context::translate(double dx, double dy)
{
    cairo_translate(m_cairo, dx, dy);
}

void Context::scale(double sx, double sy)
{
    if (sx == 0 || sy == 0 || !std::isfinite(sx) || !std::isfinite(sy)) {
        // cairo refuses a transform it cannot invert; nothing drawn through one would show.
        PathKeeper keep(m_cairo);
        cairo_rectangle(m_cairo, 0, 0, 0, 0);
        cairo_clip(m_cairo);
        return;
    }
    cairo_scale(m_cairo, sx, sy);
}

void Context::rotate(double radians)
{
    cairo_rotate(m_cairo, radians);
}

void Context::clipToRect(const Rect& rect)
{
    PathKeeper keep(m_cairo);
    cairo_rectangle(m_cairo, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(m_cairo);
}

Rect Context::clipBoundingBox() const
{
    double x1, y1, x2, y2;
    cairo_clip_extents(m_cairo, &x1, &y1, &x2, &y2);
    return { x1, y1, x2 - x1, y2 - y1 };
}

// ---- Path -------------------------------------------------------------------------------------

void Context::beginPath()
{
    cairo_new_path(m_cairo);
}

void Context::moveTo(double x, double y)
{
    cairo_move_to(m_cairo, x, y);
}

void Context::addLineTo(double x, double y)
{
    if (!cairo_has_current_point(m_cairo))
        cairo_move_to(m_cairo, x, y);
    else
        cairo_line_to(m_cairo, x, y);
}

void Context::addArcToPoint(double x1, double y1, double x2, double y2, double radius)
{
    if (!cairo_has_current_point(m_cairo)) {
        cairo_move_to(m_cairo, x1, y1);
        return;
    }
    double x0, y0;
    cairo_get_current_point(m_cairo, &x0, &y0);

    // Unit vectors from the corner back to the current point and on to the end point.
    double ax = x0 - x1, ay = y0 - y1;
    double bx = x2 - x1, by = y2 - y1;
    double lengthA = std::hypot(ax, ay);
    double lengthB = std::hypot(bx, by);
    if (radius <= 0 || lengthA == 0 || lengthB == 0) {
        cairo_line_to(m_cairo, x1, y1);
        return;
    }
    ax /= lengthA, ay /= lengthA;
    bx /= lengthB, by /= lengthB;
    double cross = ax * by - ay * bx;
    double dot = ax * bx + ay * by;
    if (std::abs(cross) < 1e-12) {
        cairo_line_to(m_cairo, x1, y1);
        return;
    }

    // The circle touching both lines sits on the corner's bisector; its tangent points are
    // radius / tan(θ/2) from the corner, θ being the angle between the two lines.
    double halfAngle = std::atan2(std::abs(cross), dot) / 2;
    double tangentDistance = radius / std::tan(halfAngle);
    double centreDistance = radius / std::sin(halfAngle);
    double bisectorX = ax + bx, bisectorY = ay + by;
    double bisectorLength = std::hypot(bisectorX, bisectorY);
    double cx = x1 + bisectorX / bisectorLength * centreDistance;
    double cy = y1 + bisectorY / bisectorLength * centreDistance;
    double t1x = x1 + ax * tangentDistance, t1y = y1 + ay * tangentDistance;
    double t2x = x1 + bx * tangentDistance, t2y = y1 + by * tangentDistance;

    cairo_line_to(m_cairo, t1x, t1y);
    double startAngle = std::atan2(t1y - cy, t1x - cx);
    double endAngle = std::atan2(t2y - cy, t2x - cx);
    // The arc runs the way the path turns at the corner. With y growing downwards, a
    // clockwise turn (negative cross product of the two vectors leaving the corner) follows
    // increasing angles, which is cairo_arc; the other turn is cairo_arc_negative.
    if (cross < 0)
        cairo_arc(m_cairo, cx, cy, radius, startAngle, endAngle);
    else
        cairo_arc_negative(m_cairo, cx, cy, radius, startAngle, endAngle);
}

void Context::addRect(const Rect& rect)
{
    cairo_rectangle(m_cairo, rect.x(), rect.y(), rect.width(), rect.height());
}

void Context::addEllipseInRect(const Rect& rect)
{
    appendEllipse(m_cairo, rect);
}

void Context::addRoundedRect(const Rect& rect, double radius)
{
    moveTo(rect.minX(), rect.midY());
    addArcToPoint(rect.minX(), rect.minY(), rect.midX(), rect.minY(), radius);
    addArcToPoint(rect.maxX(), rect.minY(), rect.maxX(), rect.midY(), radius);
    addArcToPoint(rect.maxX(), rect.maxY(), rect.midX(), rect.maxY(), radius);
    addArcToPoint(rect.minX(), rect.maxY(), rect.minX(), rect.midY(), radius);
    closePath();
}

void Context::closePath()
{
    cairo_close_path(m_cairo);
}

std::optional<Point> Context::currentPoint() const
{
    if (!cairo_has_current_point(m_cairo))
        return std::nullopt;
    Point point;
    cairo_get_current_point(m_cairo, &point.x, &point.y);
    return point;
}

bool Context::isPathEmpty() const
{
    cairo_path_t* path = cairo_copy_path(m_cairo);
    bool empty = path->num_data == 0;
    cairo_path_destroy(path);
    return empty;
}

// ---- Painting ---------------------------------------------------------------------------------

// Runs one drawing operation; with a shadow set, the operation is drawn into a group first so
// its shape can be painted again, moved and blurred, underneath it.
template <typename Draw> void Context::paint(Draw&& draw)
{
    if (!m_state.shadow || m_state.shadow->color.isClear()) {
        draw();
        return;
    }
    cairo_push_group(m_cairo);
    draw();
    cairo_pattern_t* content = cairo_pop_group(m_cairo);
    paintShadow(content);
    cairo_set_source(m_cairo, content);
    cairo_paint(m_cairo);
    cairo_pattern_destroy(content);
}

void Context::paintShadow(cairo_pattern_t* content)
{
    const Shadow& shadow = *m_state.shadow;
    cairo_matrix_t patternMatrix;
    cairo_pattern_get_matrix(content, &patternMatrix);
    cairo_save(m_cairo);
    // The group pattern lines up with user space; the shadow is placed in device space.
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_pattern_set_matrix(content, &identity);
    cairo_identity_matrix(m_cairo);
    cairo_translate(m_cairo, shadow.offset.width * m_baseScale, shadow.offset.height * m_baseScale);
    cairo_set_source_rgba(m_cairo, shadow.color.r, shadow.color.g, shadow.color.b, shadow.color.a);

    int radius = static_cast<int>(std::lround(shadow.blur * m_baseScale / 2));
    cairo_surface_t* target = cairo_get_target(m_cairo);
    if (radius > 0 && cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8,
            cairo_image_surface_get_width(target), cairo_image_surface_get_height(target));
        cairo_t* maskContext = cairo_create(mask);
        cairo_set_source(maskContext, content);
        cairo_paint(maskContext);
        cairo_destroy(maskContext);
        blurAlpha(mask, radius);
        cairo_mask_surface(m_cairo, mask, 0, 0);
        cairo_surface_destroy(mask);
    } else {
        cairo_mask(m_cairo, content);
    }
    cairo_restore(m_cairo);
    cairo_pattern_set_matrix(content, &patternMatrix);
}

void Context::fillPath()
{
    drawPath(PathDrawingMode::Fill);
}

void Context::strokePath()
{
    drawPath(PathDrawingMode::Stroke);
}

void Context::drawPath(PathDrawingMode mode)
{
    paint([&] {
        if (mode != PathDrawingMode::Stroke) {
            setSource(m_state.fill);
            cairo_fill_preserve(m_cairo);
        }
        if (mode != PathDrawingMode::Fill) {
            setSource(m_state.stroke);
            cairo_stroke_preserve(m_cairo);
        }
    });
    cairo_new_path(m_cairo);
}

void Context::clip()
{
    cairo_clip(m_cairo);
}

void Context::clearRect(const Rect& rect)
{
    PathKeeper keep(m_cairo);
    cairo_save(m_cairo);
    cairo_set_operator(m_cairo, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(m_cairo, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

void Context::fillRect(const Rect& rect)
{
    PathKeeper keep(m_cairo);
    addRect(rect);
    fillPath();
}

void Context::strokeRect(const Rect& rect)
{
    PathKeeper keep(m_cairo);
    addRect(rect);
    strokePath();
}

void Context::fillEllipseInRect(const Rect& rect)
{
    PathKeeper keep(m_cairo);
    addEllipseInRect(rect);
    fillPath();
}

void Context::strokeEllipseInRect(const Rect& rect)
{
    PathKeeper keep(m_cairo);
    addEllipseInRect(rect);
    strokePath();
}

void Context::drawLinearGradient(
    const Gradient& gradient, Point start, Point end, GradientDrawingOptions options)
{
    double dx = end.x - start.x, dy = end.y - start.y;
    double length = std::hypot(dx, dy);
    if (gradient.stops.empty() || !(length > 0) || !std::isfinite(length))
        return;
    PathKeeper keep(m_cairo);
    paint([&] {
        cairo_save(m_cairo);
        cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
        for (const auto& stop : gradient.stops) {
            const Color& c = stop.color;
            cairo_pattern_add_color_stop_rgba(
                pattern, std::clamp(stop.location, 0.0, 1.0), c.r, c.g, c.b, c.a);
        }
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);

        // The painted area is the band between the lines through start and end, opened up
        // on the sides the options extend to; `reach` takes it past every corner of the clip.
        double x1, y1, x2, y2;
        cairo_clip_extents(m_cairo, &x1, &y1, &x2, &y2);
        double reach = 1;
        for (Point corner :
            { Point { x1, y1 }, Point { x2, y1 }, Point { x1, y2 }, Point { x2, y2 } })
            reach
                = std::max(reach, std::hypot(corner.x - start.x, corner.y - start.y) + length + 1);
        double ux = dx / length, uy = dy / length;
        double nx = -uy, ny = ux;
        double from = hasOption(options, GradientDrawingOptions::DrawsBeforeStart) ? -reach : 0;
        double to
            = hasOption(options, GradientDrawingOptions::DrawsAfterEnd) ? length + reach : length;
        auto corner = [&](double along, double across) {
            return Point { start.x + ux * along + nx * across, start.y + uy * along + ny * across };
        };
        Point band[]
            = { corner(from, -reach), corner(to, -reach), corner(to, reach), corner(from, reach) };
        cairo_move_to(m_cairo, band[0].x, band[0].y);
        for (int i = 1; i < 4; ++i)
            cairo_line_to(m_cairo, band[i].x, band[i].y);
        cairo_close_path(m_cairo);
        cairo_clip(m_cairo);

        cairo_set_source(m_cairo, pattern);
        cairo_paint_with_alpha(m_cairo, m_state.alpha);
        cairo_pattern_destroy(pattern);
        cairo_restore(m_cairo);
    });
}

void Context::drawImage(const Image& image, const Rect& rect)
{
    if (rect.width() == 0 || rect.height() == 0 || image.pixelWidth() == 0
        || image.pixelHeight() == 0)
        return;
    PathKeeper keep(m_cairo);
    paint([&] {
        cairo_save(m_cairo);
        cairo_translate(m_cairo, rect.x(), rect.y());
        cairo_scale(
            m_cairo, rect.width() / image.pixelWidth(), rect.height() / image.pixelHeight());
        cairo_set_source_surface(m_cairo, image.cairoSurface(), 0, 0);
        // Padding keeps the edge pixels solid when the image is scaled up.
        cairo_pattern_set_extend(cairo_get_source(m_cairo), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(m_cairo), CAIRO_FILTER_GOOD);
        cairo_rectangle(m_cairo, 0, 0, image.pixelWidth(), image.pixelHeight());
        cairo_clip(m_cairo);
        cairo_paint_with_alpha(m_cairo, m_state.alpha);
        cairo_restore(m_cairo);
    });
}

void Context::drawImageAtPoint(const Image& image, Point point)
{
    drawImage(image, { point, image.size() });
}

// ---- Text -------------------------------------------------------------------------------------

Size Context::drawLayout(
    std::string_view text, Point origin, const Font& font, const TextLayout::Options& options)
{
    if (!m_pango)
        m_pango.reset(FontLibrary::shared().createContext());
    // The layout is made for the current transform so glyphs are rendered at device size.
    pango_cairo_update_context(m_cairo, m_pango.get());
    TextLayout layout(m_pango.get(), text, font, options);
    if (!text.empty()) {
        PathKeeper keep(m_cairo);
        paint([&] {
            setSource(m_state.fill);
            layout.draw(m_cairo, origin);
        });
    }
    return layout.size();
}

Size Context::drawText(std::string_view text, const Rect& rect, const Font& font,
    TextAlignment alignment, LineBreakMode mode)
{
    TextLayout::Options options;
    options.width = rect.width();
    options.height = rect.height();
    options.alignment = alignment;
    options.lineBreak = mode;
    return drawLayout(text, rect.origin, font, options);
}

Size Context::drawTextAtPoint(std::string_view text, Point point, const Font& font)
{
    TextLayout::Options options;
    options.singleLine = true;
    return drawLayout(text, point, font, options);
}

Size Context::drawTextAtPoint(
    std::string_view text, Point point, double width, const Font& font, LineBreakMode mode)
{
    TextLayout::Options options;
    options.singleLine = true;
    options.width = width;
    options.lineBreak = mode;
    return drawLayout(text, point, font, options);
}

Size Context::measureText(std::string_view text, const Font& font) const
{
    TextLayout::Options options;
    options.singleLine = true;
    return TextLayout::measure(text, font, options);
}

Size Context::measureText(std::string_view text, const Font& font, double maxWidth) const
{
    TextLayout::Options options;
    options.width = maxWidth;
    return TextLayout::measure(text, font, options);
}

Size Context::measureText(
    std::string_view text, const Font& font, Size constraint, LineBreakMode mode) const
{
    TextLayout::Options options;
    options.width = constraint.width;
    options.height = constraint.height;
    options.lineBreak = mode;
    return TextLayout::measure(text, font, options);
}

} // namespace gfx
