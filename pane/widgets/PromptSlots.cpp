#include "pane/widgets/PromptSlots.h"

#include "device/NotificationCenter.h"
#include "device/Process.h"
#include "pane/model/PaneNotifications.h"
#include "pane/widgets/PanePrompt.h"
#include "ui/AlertView.h"

namespace kestrum {

PromptSlots::PromptSlots(std::size_t count)
    : m_slots(count)
{
}

const PromptSlots::Prompt& PromptSlots::hold(std::size_t slot, Prompt prompt)
{
    Prompt& held = m_slots.at(slot);
    held.reset();
    held = std::move(prompt);
    return held;
}

void PromptSlots::dismissAll() const
{
    for (const Prompt& prompt : m_slots) {
        if (prompt)
            PanePrompt::dismissWithoutAnswer(*prompt, false);
    }
}

void PromptSlots::observeKillAlerts(std::function<void()> killAlerts)
{
    m_killAlertsObserver
        = device::Process::current().notificationCenter().addObserver(notifications::killAlerts,
            [killAlerts = std::move(killAlerts)](const device::Notification&) { killAlerts(); });
}

} // namespace kestrum
