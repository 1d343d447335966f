#include "ui/render/ActionSheetPainter.h"

#include "ui/render/Shapes.h"

#include <algorithm>

namespace ui::render {

void ActionSheetPainter::paint(gfx::Context& context, View&, gfx::Rect bounds) const
{
    gfx::Rect gloss { bounds.minX(), bounds.minY(), bounds.width(),
        std::min(24.0, bounds.height()) };
    context.beginPath();
    context.addRect(gloss);
    Shapes::fillVertical(context, gloss, { gfx::Color::white(1, 0.22), gfx::Color::white(1, 0) });
    Shapes::hairline(context, { bounds.minX(), bounds.minY() + 0.5 },
        { bounds.maxX(), bounds.minY() + 0.5 }, gfx::Color::black().withAlpha(0.7));
    Shapes::hairline(context, { bounds.minX(), bounds.minY() + 1.5 },
        { bounds.maxX(), bounds.minY() + 1.5 }, gfx::Color::white(1, 0.35));
}

} // namespace ui::render
