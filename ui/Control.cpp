#include "ui/Control.h"

#include "ui/Classes.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace ui {

Control::Control(gfx::Rect frame)
    : View(frame)
{
    setObjectClass(uiClass("UIControl"));
}

void Control::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled)
        m_highlighted = false;
    setNeedsDisplay();
}

void Control::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void Control::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    setNeedsDisplay();
}

ControlState Control::state() const
{
    unsigned bits = 0;
    if (m_highlighted)
        bits |= static_cast<unsigned>(ControlState::Highlighted);
    if (!m_enabled)
        bits |= static_cast<unsigned>(ControlState::Disabled);
    if (m_selected)
        bits |= static_cast<unsigned>(ControlState::Selected);
    return static_cast<ControlState>(bits);
}

void Control::addAction(ControlEvent events, Action action)
{
    if (action)
        m_actions.push_back({ static_cast<unsigned>(events), std::move(action) });
}

void Control::removeActions(ControlEvent events)
{
    unsigned mask = static_cast<unsigned>(events);
    for (auto& registration : m_actions)
        registration.events &= ~mask;
    std::erase_if(
        m_actions, [](const Registration& registration) { return registration.events == 0; });
}

void Control::sendActions(ControlEvent event)
{
    // An action may release the control or change its actions: keep the
    // control alive and run the actions that were registered when it fired.
    auto self = shared_from_this();
    std::vector<Action> due;
    for (const auto& registration : m_actions) {
        if (registration.events & static_cast<unsigned>(event))
            due.push_back(registration.action);
    }
    for (auto& action : due)
        action();
}

bool Control::touchBegan(gfx::Point)
{
    if (!m_enabled)
        return true;
    m_tracking = true;
    setHighlighted(true);
    sendActions(ControlEvent::TouchDown);
    return true;
}

void Control::touchEnded(gfx::Point location)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    setHighlighted(false);
    if (!m_enabled)
        return;
    if (pointInside(location)) {
        auto self = shared_from_this();
        touchUpInside();
        sendActions(ControlEvent::TouchUpInside);
    } else {
        sendActions(ControlEvent::TouchUpOutside);
    }
}

void Control::touchCancelled()
{
    if (!m_tracking)
        return;
    m_tracking = false;
    setHighlighted(false);
    sendActions(ControlEvent::TouchCancel);
}

void Control::dumpProperties(nlohmann::ordered_json& entry) const
{
    entry["enabled"] = m_enabled;
    if (m_selected)
        entry["selected"] = true;
}

} // namespace ui
