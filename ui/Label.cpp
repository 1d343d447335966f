#include "ui/Label.h"

#include "ui/Classes.h"

#include <nlohmann/json.hpp>

namespace ui {

std::shared_ptr<Label> Label::create(gfx::Rect frame, std::string text)
{
    auto label = std::make_shared<Label>(frame);
    label->setText(std::move(text));
    return label;
}

Label::Label(gfx::Rect frame)
    : View(frame)
{
    setObjectClass(uiClass("UILabel"));
    setUserInteractionEnabled(false);
    setBackgroundColor(gfx::Color::white());
}

void Label::setText(std::string text)
{
    m_text = std::move(text);
    setNeedsDisplay();
}

void Label::setFont(gfx::Font font)
{
    m_font = std::move(font);
    setNeedsDisplay();
}

void Label::setTextColor(gfx::Color color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    m_textAlignment = alignment;
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    m_lineBreakMode = mode;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    m_numberOfLines = lines < 0 ? 0 : lines;
    setNeedsDisplay();
}

void Label::setShadowColor(std::optional<gfx::Color> color)
{
    m_shadowColor = color;
    setNeedsDisplay();
}

void Label::setShadowOffset(gfx::Size offset)
{
    m_shadowOffset = offset;
    setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    m_adjustsFontSizeToFitWidth = adjusts;
    setNeedsDisplay();
}

void Label::setMinimumFontSize(double size)
{
    m_minimumFontSize = size;
    setNeedsDisplay();
}

void Label::dumpProperties(nlohmann::ordered_json& entry) const
{
    entry["text"] = m_text;
}

} // namespace ui
