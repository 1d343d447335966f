#pragma once

// The prompt slots of one page: one slot per kind of prompt the page shows, each holding the
// prompt it last showed, or nothing. Showing a prompt of a kind releases the previous one of
// that kind first. On "KestrumKillAlerts" the page's killAlerts runs; dismissAll() closes every
// prompt held, in slot order, without animation and without an answer (index 5):
//
//     enum Slot { gateSlot, warningSlot, slotCount };          // in the order they close
//     PromptSlots m_prompts { slotCount };
//     m_prompts.observeKillAlerts(weakSelf());                  // in initForContentSize()
//     m_prompts.hold(gateSlot, prompt)->show();
//     void ExamplePage::killAlerts() { m_prompts.dismissAll(); }
//
// The observation ends with the slots, so with the page.

#include "device/Subscription.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace ui {
class AlertView;
}

namespace kestrum {

class PromptSlots {
public:
    using Prompt = std::shared_ptr<ui::AlertView>;

    explicit PromptSlots(std::size_t count);

    // The prompt the slot holds, or null.
    const Prompt& operator[](std::size_t slot) const { return m_slots.at(slot); }
    // Releases the slot's prompt, then holds this one; answers it.
    const Prompt& hold(std::size_t slot, Prompt prompt);

    // Dismisses every prompt held, in slot order, without animation and without an answer.
    void dismissAll() const;

    // Runs the page's killAlerts on every "KestrumKillAlerts" of the current process for as
    // long as the page and these slots live.
    template <class Page> void observeKillAlerts(std::weak_ptr<Page> page)
    {
        observeKillAlerts([page = std::move(page)] {
            if (auto alive = page.lock())
                alive->killAlerts();
        });
    }
    void observeKillAlerts(std::function<void()> killAlerts);

private:
    std::vector<Prompt> m_slots;
    device::Subscription m_killAlertsObserver;
};

} // namespace kestrum
