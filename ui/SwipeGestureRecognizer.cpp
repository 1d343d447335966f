#include "ui/SwipeGestureRecognizer.h"

#include "ui/Classes.h"

#include <array>
#include <utility>

namespace ui {

namespace {

constexpr std::array<std::pair<SwipeDirection, std::string_view>, 4> directionNames { {
    { SwipeDirection::Left, "left" },
    { SwipeDirection::Right, "right" },
    { SwipeDirection::Up, "up" },
    { SwipeDirection::Down, "down" },
} };

} // namespace

std::optional<SwipeDirection> swipeDirectionNamed(std::string_view name)
{
    for (const auto& [direction, text] : directionNames) {
        if (text == name)
            return direction;
    }
    return std::nullopt;
}

std::string_view nameOf(SwipeDirection direction)
{
    for (const auto& [candidate, text] : directionNames) {
        if (candidate == direction)
            return text;
    }
    return "?";
}

std::shared_ptr<SwipeGestureRecognizer> SwipeGestureRecognizer::create(
    SwipeDirection direction, Action action)
{
    return std::make_shared<SwipeGestureRecognizer>(direction, std::move(action));
}

SwipeGestureRecognizer::SwipeGestureRecognizer(SwipeDirection direction, Action action)
    : runtime::Object(uiClass("UISwipeGestureRecognizer"))
    , m_direction(direction)
    , m_action(std::move(action))
{
}

bool SwipeGestureRecognizer::recognize()
{
    if (!m_enabled || !m_action)
        return false;
    // The action may remove the recognizer from its view.
    Action action = m_action;
    action();
    return true;
}

} // namespace ui
