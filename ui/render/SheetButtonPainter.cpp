#include "ui/render/SheetButtonPainter.h"

#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/render/Palette.h"
#include "ui/render/Shapes.h"
#include "ui/render/TextDrawing.h"

namespace ui::render {

namespace {

enum class Role { Normal, Destructive, Cancel };

Role roleOf(const Button& button)
{
    auto* sheet = dynamic_cast<ActionSheet*>(button.superview().get());
    if (!sheet)
        return Role::Normal;
    const auto& views = sheet->buttonViews();
    for (std::size_t index = 0; index < views.size(); ++index) {
        if (views[index].get() != &button)
            continue;
        if (static_cast<int>(index) == sheet->destructiveButtonIndex())
            return Role::Destructive;
        if (static_cast<int>(index) == sheet->cancelButtonIndex())
            return Role::Cancel;
    }
    return Role::Normal;
}

} // namespace

void SheetButtonPainter::paint(gfx::Context& context, View& view, gfx::Rect bounds) const
{
    auto& button = static_cast<Button&>(view);
    Role role = roleOf(button);
    gfx::Rect shape = bounds.inset(0.5, 0.5);
    Shapes::Corners corners = Shapes::Corners::all(7);

    context.beginPath();
    Shapes::addRoundedRect(context, shape, corners);
    TextDrawing::Style style;
    style.font = gfx::Font::boldSystem(19);
    style.color = gfx::Color::white();
    style.shadowColor = Palette::engravedDark;
    if (button.isHighlighted()) {
        Shapes::fillVertical(context, shape, { Palette::selectionTop, Palette::selectionBottom });
    } else if (role == Role::Destructive) {
        Shapes::fillVerticalStops(context, shape,
            { { 0, gfx::Color::rgb(0.95, 0.50, 0.50) }, { 0.5, gfx::Color::rgb(0.86, 0.18, 0.18) },
                { 0.5, gfx::Color::rgb(0.78, 0.06, 0.06) },
                { 1, gfx::Color::rgb(0.70, 0.02, 0.02) } });
    } else if (role == Role::Cancel) {
        Shapes::fillVerticalStops(context, shape,
            { { 0, gfx::Color::white(0.50) }, { 0.5, gfx::Color::white(0.30) },
                { 0.5, gfx::Color::white(0.20) }, { 1, gfx::Color::white(0.16) } });
    } else {
        Shapes::fillVerticalStops(context, shape,
            { { 0, gfx::Color::white() }, { 0.5, gfx::Color::white(0.94) },
                { 0.5, gfx::Color::white(0.88) }, { 1, gfx::Color::white(0.92) } });
        style.color = gfx::Color::white(0.1);
        style.shadowColor = Palette::engravedLight;
        style.shadowOffset = { 0, 1 };
    }
    {
        auto scope = context.saveState();
        context.setStrokeColor(gfx::Color::black().withAlpha(0.6));
        context.beginPath();
        Shapes::addRoundedRect(context, shape, corners);
        context.strokePath();
    }
    if (auto title = button.currentTitle())
        TextDrawing::drawLine(context, *title, bounds.inset(8, 0), style);
}

} // namespace ui::render
