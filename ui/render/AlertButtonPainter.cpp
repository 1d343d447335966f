#include "ui/render/AlertButtonPainter.h"

#include "ui/Button.h"
#include "ui/ModalPanel.h"
#include "ui/render/Palette.h"
#include "ui/render/Shapes.h"
#include "ui/render/TextDrawing.h"

#include <algorithm>

namespace ui::render {

namespace {

bool isDimmedCancel(const Button& button)
{
    auto* panel = dynamic_cast<ModalPanel*>(button.superview().get());
    if (!panel || panel->numberOfButtons() < 2 || panel->cancelButtonIndex() < 0)
        return false;
    const auto& views = panel->buttonViews();
    auto index = static_cast<std::size_t>(panel->cancelButtonIndex());
    return index < views.size() && views[index].get() == &button;
}

} // namespace

void AlertButtonPainter::paint(gfx::Context& context, View& view, gfx::Rect bounds) const
{
    auto& button = static_cast<Button&>(view);
    double light = button.isHighlighted() ? 0.25 : isDimmedCancel(button) ? -0.12 : 0;
    auto tone = [light](double alpha) {
        return gfx::Color::white(1, std::clamp(alpha + light, 0.0, 1.0));
    };

    gfx::Rect shape = bounds.inset(0.5, 0.5);
    context.beginPath();
    Shapes::addRoundedRect(context, shape, Shapes::Corners::all(5));
    Shapes::fillVerticalStops(context, shape,
        { { 0, tone(0.40) }, { 0.5, tone(0.20) }, { 0.5, tone(0.10) }, { 1, tone(0.16) } });
    {
        auto scope = context.saveState();
        context.setStrokeColor(gfx::Color::black().withAlpha(0.55));
        context.beginPath();
        Shapes::addRoundedRect(context, shape, Shapes::Corners::all(5));
        context.strokePath();
        context.setStrokeColor(gfx::Color::white(1, 0.25));
        context.beginPath();
        Shapes::addRoundedRect(context, shape.inset(1, 1), Shapes::Corners::all(4));
        context.strokePath();
    }
    auto title = button.currentTitle();
    if (!title)
        return;
    TextDrawing::Style style;
    style.font = button.titleFont();
    style.color = gfx::Color::white();
    style.shadowColor = Palette::engravedDark;
    TextDrawing::drawLine(context, *title, bounds.inset(6, 0), style);
}

} // namespace ui::render
