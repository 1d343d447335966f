#include "ui/render/BarButtonPainter.h"

#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationButton.h"
#include "ui/render/Palette.h"
#include "ui/render/Shapes.h"
#include "ui/render/TextDrawing.h"

namespace ui::render {

namespace {

constexpr double pointWidth = NavigationBar::backButtonPointWidth;
constexpr double buttonRadius = 5;

struct Look {
    gfx::Color top;
    gfx::Color bottom;
    gfx::Color edge;
};

Look lookFor(BarStyle bar, BarButtonItemStyle item)
{
    if (item == BarButtonItemStyle::Done)
        return { gfx::Color::rgb(0.36, 0.58, 0.95), gfx::Color::rgb(0.12, 0.36, 0.84),
            gfx::Color::rgb(0.08, 0.18, 0.42) };
    if (bar == BarStyle::Default)
        return { gfx::Color::rgb(0.52, 0.60, 0.72), gfx::Color::rgb(0.33, 0.42, 0.56),
            gfx::Color::rgb(0.20, 0.24, 0.31) };
    return { gfx::Color::white(0.30), gfx::Color::white(0.08), gfx::Color::black() };
}

void addShape(gfx::Context& context, const gfx::Rect& shape, bool back)
{
    context.beginPath();
    if (back)
        Shapes::addPointedRect(context, shape, pointWidth, buttonRadius);
    else
        Shapes::addRoundedRect(context, shape, Shapes::Corners::all(buttonRadius));
}

} // namespace

void BarButtonPainter::paint(gfx::Context& context, View& view, gfx::Rect bounds) const
{
    auto& button = static_cast<NavigationButton&>(view);
    auto bar = std::dynamic_pointer_cast<NavigationBar>(button.superview());
    BarStyle barStyle = bar ? bar->barStyle() : BarStyle::Default;
    Look look = lookFor(barStyle, button.item()->style());
    if (button.isHighlighted()) {
        look.top = Shapes::shade(look.top, -0.3);
        look.bottom = Shapes::shade(look.bottom, -0.3);
    }

    gfx::Rect shape = bounds.inset(0.5, 0.5);
    bool back = button.isBackButton();
    addShape(context, shape, back);
    Shapes::fillVertical(context, shape, { look.top, look.bottom });
    {
        auto scope = context.saveState();
        context.setStrokeColor(look.edge);
        addShape(context, shape, back);
        context.strokePath();
    }

    auto scope = context.saveState();
    if (!button.isItemEnabled())
        context.setAlpha(0.45);
    TextDrawing::Style style;
    style.font = NavigationBar::buttonFont();
    style.color = gfx::Color::white();
    style.shadowColor = Palette::engravedDark;
    // The bar sizes the button to its title with this padding, beside the point of a back button.
    gfx::Rect box = bounds.inset(NavigationBar::buttonTitlePadding, 0);
    if (back)
        box = { box.minX() + pointWidth, box.minY(), box.width() - pointWidth, box.height() };
    TextDrawing::drawLine(context, button.item()->title(), box, style);
}

} // namespace ui::render
