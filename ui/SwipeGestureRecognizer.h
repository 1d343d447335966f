#pragma once

// A swipe in one direction across a view. The view it is added to keeps it; a swipe the owner
// makes over the view (Driver::swipe) runs its action while it is enabled.

#include "runtime/Object.h"

#include <functional>
#include <optional>
#include <string_view>

namespace ui {

// The phone's numbering of swipe directions.
enum class SwipeDirection { Right = 1, Left = 2, Up = 4, Down = 8 };

// "left", "right", "up" or "down"; nothing for another word.
std::optional<SwipeDirection> swipeDirectionNamed(std::string_view name);
std::string_view nameOf(SwipeDirection direction);

class SwipeGestureRecognizer : public runtime::Object {
public:
    using Action = std::function<void()>;

    static std::shared_ptr<SwipeGestureRecognizer> create(SwipeDirection direction, Action action);

    SwipeGestureRecognizer(SwipeDirection direction, Action action);

    SwipeDirection direction() const { return m_direction; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Runs the action when enabled; answers whether it ran.
    bool recognize();

private:
    SwipeDirection m_direction;
    Action m_action;
    bool m_enabled { true };
};

} // namespace ui
