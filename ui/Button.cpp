#include "ui/Button.h"

#include "ui/Classes.h"
#include "ui/Image.h"

#include <nlohmann/json.hpp>

namespace ui {

std::shared_ptr<Button> Button::create(ButtonType type, gfx::Rect frame)
{
    return std::make_shared<Button>(type, frame);
}

Button::Button(ButtonType type, gfx::Rect frame)
    : Control(frame)
    , m_type(type)
{
    setObjectClass(uiClass("UIButton"));
    if (type == ButtonType::RoundedRect)
        m_titleColors[0] = gfx::Color::rgb(0.196, 0.310, 0.522);
    else
        m_titleColors[0] = gfx::Color::white();
}

template <class T> const T* Button::lookup(const std::map<unsigned, T>& table, ControlState state)
{
    if (auto it = table.find(static_cast<unsigned>(state)); it != table.end())
        return &it->second;
    if (auto it = table.find(0); it != table.end())
        return &it->second;
    return nullptr;
}

void Button::setTitle(std::optional<std::string> title, ControlState state)
{
    if (title)
        m_titles[static_cast<unsigned>(state)] = std::move(*title);
    else
        m_titles.erase(static_cast<unsigned>(state));
    setNeedsDisplay();
}

std::optional<std::string> Button::title(ControlState state) const
{
    if (auto it = m_titles.find(static_cast<unsigned>(state)); it != m_titles.end())
        return it->second;
    return std::nullopt;
}

void Button::setImage(std::shared_ptr<Image> image, ControlState state)
{
    if (image)
        m_images[static_cast<unsigned>(state)] = std::move(image);
    else
        m_images.erase(static_cast<unsigned>(state));
    setNeedsDisplay();
}

std::shared_ptr<Image> Button::image(ControlState state) const
{
    if (auto it = m_images.find(static_cast<unsigned>(state)); it != m_images.end())
        return it->second;
    return nullptr;
}

void Button::setTitleColor(gfx::Color color, ControlState state)
{
    m_titleColors[static_cast<unsigned>(state)] = color;
    setNeedsDisplay();
}

std::optional<std::string> Button::currentTitle() const
{
    if (const auto* title = lookup(m_titles, state()))
        return *title;
    return std::nullopt;
}

std::shared_ptr<Image> Button::currentImage() const
{
    if (const auto* image = lookup(m_images, state()))
        return *image;
    return nullptr;
}

gfx::Color Button::currentTitleColor() const
{
    if (const auto* color = lookup(m_titleColors, state()))
        return *color;
    return gfx::Color::white();
}

void Button::setTitleFont(gfx::Font font)
{
    m_titleFont = std::move(font);
    setNeedsDisplay();
}

void Button::setShowsTouchWhenHighlighted(bool shows)
{
    m_showsTouchWhenHighlighted = shows;
    setNeedsDisplay();
}

void Button::dumpProperties(nlohmann::ordered_json& entry) const
{
    if (auto title = currentTitle())
        entry["title"] = *title;
    if (auto image = currentImage())
        entry["image"] = image->path();
    Control::dumpProperties(entry);
    if (isHighlighted())
        entry["highlighted"] = true;
}

} // namespace ui
