#include "ui/render/TextFieldPainter.h"

#include "ui/TextField.h"
#include "ui/render/Shapes.h"
#include "ui/render/TextDrawing.h"

#include <algorithm>
#include <cmath>

namespace ui::render {

namespace {

constexpr gfx::Color placeholderColor { 0.70, 0.70, 0.70, 1 };
constexpr gfx::Color caretColor { 0.26, 0.42, 0.85, 1 };

// Paints the border and answers the box the text goes in.
gfx::Rect paintBorder(gfx::Context& context, TextBorderStyle style, gfx::Rect bounds)
{
    auto scope = context.saveState();
    switch (style) {
    case TextBorderStyle::None:
        return bounds;
    case TextBorderStyle::Line:
        context.setStrokeColor(gfx::Color::white(0.25));
        context.strokeRect(bounds.inset(0.5, 0.5));
        return bounds.inset(6, 0);
    case TextBorderStyle::Bezel:
        context.setStrokeColor(gfx::Color::white(0.55));
        context.strokeRect(bounds.inset(0.5, 0.5));
        Shapes::hairline(context, { bounds.minX() + 1, bounds.minY() + 1.5 },
            { bounds.maxX() - 1, bounds.minY() + 1.5 }, gfx::Color::white(0.75));
        return bounds.inset(6, 0);
    case TextBorderStyle::RoundedRect: {
        gfx::Rect shape = bounds.inset(0.5, 0.5);
        context.beginPath();
        Shapes::addRoundedRect(context, shape, Shapes::Corners::all(7));
        Shapes::fillVertical(
            context, shape, { gfx::Color::white(0.90), gfx::Color::white(), gfx::Color::white() });
        context.beginPath();
        Shapes::addRoundedRect(context, shape, Shapes::Corners::all(7));
        context.setStrokeColor(gfx::Color::white(0.55));
        context.strokePath();
        return bounds.inset(8, 0);
    }
    }
    return bounds;
}

} // namespace

std::string TextFieldPainter::maskedText(std::string_view text)
{
    std::string masked;
    for (unsigned char byte : text) {
        // Every byte that does not continue a UTF-8 sequence starts a character.
        if ((byte & 0xC0) != 0x80)
            masked += "\u2022";
    }
    return masked;
}

void TextFieldPainter::paint(gfx::Context& context, View& view, gfx::Rect bounds) const
{
    auto& field = static_cast<TextField&>(view);
    gfx::Rect box = paintBorder(context, field.borderStyle(), bounds);
    if (box.width() <= 0)
        return;

    bool showsPlaceholder = field.text().empty();
    std::string shown = showsPlaceholder ? field.placeholder()
        : field.isSecureTextEntry()      ? maskedText(field.text())
                                         : field.text();
    TextDrawing::Style style;
    style.font = field.font();
    style.color = showsPlaceholder ? placeholderColor : field.textColor();
    style.alignment = TextDrawing::alignment(field.textAlignment());

    double textWidth = shown.empty() ? 0 : context.measureText(shown, style.font).width;
    gfx::Rect textBox = box;
    if (field.isEditing() && !showsPlaceholder && textWidth > box.width()) {
        // While typing, the end of the text stays in view: the line runs out at the left.
        style.alignment = gfx::TextAlignment::Left;
        style.lineBreak = gfx::LineBreakMode::Clip;
        textBox = { box.maxX() - textWidth - 3, box.minY(), textWidth, box.height() };
    }
    {
        auto clip = context.saveState();
        context.clipToRect(box);
        TextDrawing::drawLine(context, shown, textBox, style);
    }

    if (!field.isEditing())
        return;
    double drawnWidth = showsPlaceholder ? 0 : std::min(textWidth, box.width() - 3);
    double caretX = box.minX() + drawnWidth;
    if (style.alignment == gfx::TextAlignment::Center)
        caretX = box.midX() + drawnWidth / 2;
    else if (style.alignment == gfx::TextAlignment::Right)
        caretX = box.maxX() - 3;
    double caretHeight = std::ceil(style.font.lineHeight());
    auto scope = context.saveState();
    context.setFillColor(caretColor);
    context.fillRect({ std::round(caretX) + 1,
        box.minY() + std::round((box.height() - caretHeight) / 2), 2, caretHeight });
}

} // namespace ui::render
