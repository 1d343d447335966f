#include "ui/render/Shapes.h"

#include "gfx/Gradient.h"

#include <algorithm>

namespace ui::render {

void Shapes::addRoundedRect(gfx::Context& context, const gfx::Rect& rect, Corners corners)
{
    // A radius larger than half a side would make the arcs cross.
    double limit = std::min(rect.width(), rect.height()) / 2;
    auto clampRadius = [limit](double radius) { return std::clamp(radius, 0.0, limit); };
    context.moveTo(rect.minX(), rect.midY());
    context.addArcToPoint(
        rect.minX(), rect.minY(), rect.midX(), rect.minY(), clampRadius(corners.topLeft));
    context.addArcToPoint(
        rect.maxX(), rect.minY(), rect.maxX(), rect.midY(), clampRadius(corners.topRight));
    context.addArcToPoint(
        rect.maxX(), rect.maxY(), rect.midX(), rect.maxY(), clampRadius(corners.bottomRight));
    context.addArcToPoint(
        rect.minX(), rect.maxY(), rect.minX(), rect.midY(), clampRadius(corners.bottomLeft));
    context.closePath();
}

void Shapes::addPointedRect(
    gfx::Context& context, const gfx::Rect& rect, double pointWidth, double radius)
{
    double left = rect.minX() + pointWidth;
    context.moveTo(rect.minX(), rect.midY());
    context.addLineTo(left, rect.minY());
    context.addArcToPoint(rect.maxX(), rect.minY(), rect.maxX(), rect.midY(), radius);
    context.addArcToPoint(rect.maxX(), rect.maxY(), rect.midX(), rect.maxY(), radius);
    context.addLineTo(left, rect.maxY());
    context.closePath();
}

void Shapes::fillVertical(
    gfx::Context& context, const gfx::Rect& extent, std::initializer_list<gfx::Color> colors)
{
    gfx::Gradient gradient;
    double step = colors.size() > 1 ? 1.0 / static_cast<double>(colors.size() - 1) : 0;
    double location = 0;
    for (const auto& color : colors) {
        gradient.stops.push_back({ color, location });
        location += step;
    }
    auto scope = context.saveState();
    context.clip();
    context.drawLinearGradient(gradient, { extent.minX(), extent.minY() },
        { extent.minX(), extent.maxY() },
        gfx::GradientDrawingOptions::DrawsBeforeStart | gfx::GradientDrawingOptions::DrawsAfterEnd);
}

void Shapes::fillVerticalStops(gfx::Context& context, const gfx::Rect& extent,
    std::initializer_list<std::pair<double, gfx::Color>> stops)
{
    gfx::Gradient gradient;
    for (const auto& [location, color] : stops)
        gradient.stops.push_back({ color, location });
    auto scope = context.saveState();
    context.clip();
    context.drawLinearGradient(gradient, { extent.minX(), extent.minY() },
        { extent.minX(), extent.maxY() },
        gfx::GradientDrawingOptions::DrawsBeforeStart | gfx::GradientDrawingOptions::DrawsAfterEnd);
}

void Shapes::paintDetailDisc(gfx::Context& context, const gfx::Rect& disc)
{
    auto scope = context.saveState();
    context.beginPath();
    context.addEllipseInRect(disc.inset(1, 1));
    fillVertical(
        context, disc, { gfx::Color::rgb(0.33, 0.55, 0.93), gfx::Color::rgb(0.10, 0.35, 0.82) });
    context.setStrokeColor(gfx::Color::white());
    context.setLineWidth(2);
    context.strokeEllipseInRect(disc.inset(1, 1));
}

void Shapes::hairline(
    gfx::Context& context, gfx::Point from, gfx::Point to, const gfx::Color& color)
{
    auto scope = context.saveState();
    context.setStrokeColor(color);
    context.setLineWidth(1);
    strokeLines(context, { from, to });
}

void Shapes::strokeLines(gfx::Context& context, std::initializer_list<gfx::Point> points)
{
    context.beginPath();
    bool first = true;
    for (gfx::Point point : points) {
        if (first)
            context.moveTo(point.x, point.y);
        else
            context.addLineTo(point.x, point.y);
        first = false;
    }
    context.strokePath();
}

gfx::Color Shapes::shade(const gfx::Color& color, double amount)
{
    auto adjust = [amount](double component) {
        return std::clamp(
            amount < 0 ? component * (1 + amount) : component + (1 - component) * amount, 0.0, 1.0);
    };
    return { adjust(color.r), adjust(color.g), adjust(color.b), color.a };
}

} // namespace ui::render
