#pragma once

// The base of views that turn touches into actions: buttons, switches, text
// fields. A control owns the touch that starts on it; its actions are
// std::function targets registered per event.
//
// An action that refers back to the control's owner should capture it weakly:
// the owner usually holds the control, and a strong capture keeps both alive.

#include "ui/View.h"

#include <functional>
#include <map>
#include <vector>

namespace ui {

// Events with the phone's bit values; a registration may name several.
enum class ControlEvent : unsigned {
    TouchDown = 1u << 0,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
};

constexpr ControlEvent operator|(ControlEvent a, ControlEvent b)
{
    return static_cast<ControlEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// Bits of a control's state, for state-dependent titles and images.
enum class ControlState : unsigned {
    Normal = 0,
    Highlighted = 1u << 0,
    Disabled = 1u << 1,
    Selected = 1u << 2,
};

class Control : public View {
public:
    using Action = std::function<void()>;

    explicit Control(gfx::Rect frame = {});

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The state bits that hold now (Normal when none does).
    ControlState state() const;

    // Runs the action, after those registered before, whenever one of the events happens.
    void addAction(ControlEvent events, Action action);
    // Forgets every action registered for any of the events.
    void removeActions(ControlEvent events);
    // Runs the actions registered for the event, in registration order.
    void sendActions(ControlEvent event);

    // A disabled control still owns the touches that start on it, and ignores them.
    bool touchBegan(gfx::Point location) override;
    void touchEnded(gfx::Point location) override;
    void touchCancelled() override;

    void dumpProperties(nlohmann::ordered_json& entry) const override;

protected:
    // A touch that began on the control ended inside it, before the
    // touch-up-inside actions run (a switch flips here).
    virtual void touchUpInside() { }

private:
    struct Registration {
        unsigned events;
        Action action;
    };

    bool m_enabled { true };
    bool m_highlighted { false };
    bool m_selected { false };
    bool m_tracking { false };
    std::vector<Registration> m_actions;
};

} // namespace ui
