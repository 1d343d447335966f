#include "ui/render/NavigationBarPainter.h"

#include "ui/NavigationBar.h"
#include "ui/render/Palette.h"
#include "ui/render/Shapes.h"
#include "ui/render/TextDrawing.h"

namespace ui::render {

namespace {

void paintBar(gfx::Context& context, BarStyle style, gfx::Rect bounds)
{
    context.beginPath();
    context.addRect(bounds);
    if (style == BarStyle::Default) {
        Shapes::fillVertical(context, bounds,
            { gfx::Color::rgb(0.69, 0.74, 0.80), gfx::Color::rgb(0.53, 0.61, 0.70),
                gfx::Color::rgb(0.43, 0.51, 0.63) });
        Shapes::hairline(context, { bounds.minX(), bounds.minY() + 0.5 },
            { bounds.maxX(), bounds.minY() + 0.5 }, gfx::Color::white(1, 0.5));
        Shapes::hairline(context, { bounds.minX(), bounds.maxY() - 0.5 },
            { bounds.maxX(), bounds.maxY() - 0.5 }, gfx::Color::rgb(0.18, 0.21, 0.26));
        return;
    }
    double alpha = style == BarStyle::BlackTranslucent ? 0.7 : 1;
    Shapes::fillVertical(context, bounds,
        { gfx::Color::white(0.27, alpha), gfx::Color::white(0.10, alpha),
            gfx::Color::white(0.02, alpha) });
    Shapes::hairline(context, { bounds.minX(), bounds.minY() + 0.5 },
        { bounds.maxX(), bounds.minY() + 0.5 }, gfx::Color::white(1, 0.22));
    Shapes::hairline(context, { bounds.minX(), bounds.maxY() - 0.5 },
        { bounds.maxX(), bounds.maxY() - 0.5 }, gfx::Color::black());
}

} // namespace

void NavigationBarPainter::paint(gfx::Context& context, View& view, gfx::Rect bounds) const
{
    auto& bar = static_cast<NavigationBar&>(view);
    paintBar(context, bar.barStyle(), bounds);

    gfx::Rect title = bar.titleFrame();
    if (title.isEmpty())
        return;
    TextDrawing::Style style;
    style.font = NavigationBar::titleFont();
    style.color = gfx::Color::white();
    style.shadowColor = Palette::engravedDark;
    TextDrawing::drawLine(context, bar.title(), title, style);
}

} // namespace ui::render
