#include "ui/render/TextDrawing.h"

#include <cmath>

namespace ui::render {

namespace {

void applyStyle(gfx::Context& context, const TextDrawing::Style& style)
{
    context.setFillColor(style.color);
    if (style.shadowColor)
        context.setShadow(style.shadowOffset, 0, *style.shadowColor);
}

} // namespace

gfx::Size TextDrawing::drawLine(
    gfx::Context& context, std::string_view text, const gfx::Rect& box, const Style& style)
{
    if (text.empty() || box.width() <= 0)
        return {};
    auto scope = context.saveState();
    applyStyle(context, style);
    double lineHeight = std::ceil(style.font.lineHeight());
    double top = box.minY() + std::round((box.height() - lineHeight) / 2);
    // A line that fits is placed by the alignment; one that does not fills the box and is
    // cut there by the mode.
    double width = context.measureText(text, style.font).width;
    if (width > box.width())
        return context.drawTextAtPoint(
            text, { box.minX(), top }, box.width(), style.font, style.lineBreak);
    double x = box.minX();
    if (style.alignment == gfx::TextAlignment::Center)
        x += std::round((box.width() - width) / 2);
    else if (style.alignment == gfx::TextAlignment::Right)
        x += box.width() - width;
    return context.drawTextAtPoint(text, { x, top }, style.font);
}

gfx::Size TextDrawing::drawLines(
    gfx::Context& context, std::string_view text, const gfx::Rect& box, const Style& style)
{
    if (text.empty() || box.width() <= 0)
        return {};
    auto scope = context.saveState();
    applyStyle(context, style);
    return context.drawText(text, box, style.font, style.alignment, style.lineBreak);
}

gfx::TextAlignment TextDrawing::alignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Center:
        return gfx::TextAlignment::Center;
    case TextAlignment::Right:
        return gfx::TextAlignment::Right;
    case TextAlignment::Left:
        break;
    }
    return gfx::TextAlignment::Left;
}

gfx::LineBreakMode TextDrawing::lineBreak(LineBreakMode mode)
{
    switch (mode) {
    case LineBreakMode::WordWrap:
        return gfx::LineBreakMode::WordWrap;
    case LineBreakMode::CharacterWrap:
        return gfx::LineBreakMode::CharacterWrap;
    case LineBreakMode::Clip:
        return gfx::LineBreakMode::Clip;
    case LineBreakMode::HeadTruncation:
        return gfx::LineBreakMode::HeadTruncation;
    case LineBreakMode::MiddleTruncation:
        return gfx::LineBreakMode::MiddleTruncation;
    case LineBreakMode::TailTruncation:
        break;
    }
    return gfx::LineBreakMode::TailTruncation;
}

} // namespace ui::render
