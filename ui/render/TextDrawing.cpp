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
    return context.drawText(text, { box.minX(), top, box.width(), lineHeight }, style.font,
        style.alignment, style.lineBreak);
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
