#include "ui/render/ProgressHUDPainter.h"

#include "ui/ProgressHUD.h"
#include "ui/render/Shapes.h"
#include "ui/render/TextDrawing.h"

#include <cmath>

namespace ui::render {

namespace {

constexpr double spinnerTop = 24;
constexpr double spinnerSize = 36;
constexpr int spokes = 12;

void paintSpinner(gfx::Context& context, gfx::Point center)
{
    // A still picture of the turning spinner: the spokes fade clockwise from the brightest.
    auto scope = context.saveState();
    context.setLineWidth(3);
    for (int spoke = 0; spoke < spokes; ++spoke) {
        double angle = -M_PI / 2 + 2 * M_PI * spoke / spokes;
        double fade = 1.0 - 0.75 * spoke / (spokes - 1);
        context.setStrokeColor(gfx::Color::white(1, fade));
        Shapes::strokeLines(context,
            { { center.x + std::cos(angle) * 9, center.y + std::sin(angle) * 9 },
                { center.x + std::cos(angle) * spinnerSize / 2,
                    center.y + std::sin(angle) * spinnerSize / 2 } });
    }
}

void paintCheckMark(gfx::Context& context, gfx::Point center)
{
    auto scope = context.saveState();
    context.setStrokeColor(gfx::Color::white());
    context.setLineWidth(5);
    Shapes::strokeLines(context,
        { { center.x - 14, center.y }, { center.x - 4, center.y + 11 },
            { center.x + 15, center.y - 12 } });
}

} // namespace

void ProgressHUDPainter::paint(gfx::Context& context, View& view, gfx::Rect bounds) const
{
    auto& hud = static_cast<ProgressHUD&>(view);
    context.beginPath();
    Shapes::addRoundedRect(context, bounds, Shapes::Corners::all(10));
    context.setFillColor(gfx::Color::black().withAlpha(0.75));
    context.fillPath();

    gfx::Point center { bounds.midX(), bounds.minY() + spinnerTop + spinnerSize / 2 };
    if (hud.isDone())
        paintCheckMark(context, center);
    else
        paintSpinner(context, center);

    TextDrawing::Style style;
    style.font = gfx::Font::boldSystem(16);
    style.color = gfx::Color::white();
    style.lineBreak = gfx::LineBreakMode::WordWrap;
    double top = bounds.minY() + spinnerTop + spinnerSize + 14;
    TextDrawing::drawLines(context, hud.text(),
        { bounds.minX() + 10, top, bounds.width() - 20, bounds.maxY() - top - 8 }, style);
}

} // namespace ui::render
