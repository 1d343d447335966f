#pragma once

// Everything a page puts on screen over itself or leaves to run later: its alerts, sheets,
// questions and information prompts, and its delayed calls. A page opens them all here, and
// they end with the page: when Settings leaves ("KestrumKillAlerts"), when the page is popped
// or dismissed (closeIfLeft from its viewDidDisappear), and when the page is freed. Closing
// dismisses every prompt still up, in slot order and then in the order opened, without
// animation and without an answer (index 5), and cancels every delayed call not yet run.
//
// A page keeps one slot per kind of prompt it must find again (the gate, a warning); showing a
// prompt of a kind releases the previous one of that kind, which stays the page's until it
// closes. Prompts of no kind (notices, one-off questions) are shown without a slot:
//
//     enum Slot { gateSlot, warningSlot, slotCount };          // in the order they close
//     PromptSlots m_prompts { slotCount };
//     m_prompts.observeKillAlerts(weakSelf());                  // when the page does more
//     m_prompts.show(gateSlot, prompt);
//     m_prompts.show(notice);
//     m_prompts.show(sheet, *view());
//     m_prompts.later(0.1, weakSelf(), &ExamplePage::openAlert); // the page held weakly
//     void ExamplePage::viewDidDisappear(bool) { m_prompts.closeIfLeft(*this); }
//
// A prompt holds its page weakly (as its delegate), so an answer that comes after the page is
// gone does nothing. The observation ends with the slots, so with the page.

#include "device/Subscription.h"
#include "device/Timer.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace ui {
class ActionSheet;
class AlertView;
class ModalPanel;
class View;
class ViewController;
} // namespace ui

namespace kestrum {

class PromptSlots {
public:
    using Prompt = std::shared_ptr<ui::AlertView>;

    explicit PromptSlots(std::size_t count = 0);
    // Closes what is still open.
    ~PromptSlots();
    PromptSlots(const PromptSlots&) = delete;
    PromptSlots& operator=(const PromptSlots&) = delete;

    // The prompt the slot holds, or null.
    const Prompt& operator[](std::size_t slot) const { return m_slots.at(slot); }
    // Releases the slot's prompt, then holds this one, which becomes the page's; answers it.
    const Prompt& hold(std::size_t slot, Prompt prompt);
    // Holds the prompt in the slot and shows it.
    const Prompt& show(std::size_t slot, Prompt prompt);
    // Shows a prompt that no slot holds.
    void show(const Prompt& prompt);
    // Shows a sheet over the view.
    void show(const std::shared_ptr<ui::ActionSheet>& sheet, ui::View& view);

    // Runs the work after the delay unless the prompts are closed first. The work must hold
    // the page weakly: the call is the page's, never what keeps it alive.
    void later(double seconds, std::function<void()> work);
    // Runs the page's method after the delay, while the page lives and unless closed first.
    template <class Page>
    void later(double seconds, std::weak_ptr<Page> page, void (Page::*method)())
    {
        later(seconds, [page = std::move(page), method] {
            if (auto alive = page.lock())
                ((*alive).*method)();
        });
    }

    // Dismisses every prompt of the page still up, without animation and without an answer,
    // and cancels every delayed call not yet run.
    void closeAll();
    // The same, when the page is no longer on a navigation stack that is on screen (it was
    // popped, or its modal wrapper dismissed); nothing while it is only covered by another.
    void closeIfLeft(const ui::ViewController& page);

    // Runs the page's killAlerts on every "KestrumKillAlerts" of the current process for as
    // long as the page and these slots live (the prompts close on it anyway).
    template <class Page> void observeKillAlerts(std::weak_ptr<Page> page)
    {
        observeKillAlerts([page = std::move(page)] {
            if (auto alive = page.lock())
                alive->killAlerts();
        });
    }
    void observeKillAlerts(std::function<void()> killAlerts);

    // True when a page of the current process opened this prompt through its slots.
    static bool isPagePrompt(const ui::ModalPanel& prompt);
    // How many prompts the pages of the current process opened through their slots.
    static int promptsOpened();

private:
    void own(const std::shared_ptr<ui::ModalPanel>& prompt);
    void closeOnKillAlerts();

    std::vector<Prompt> m_slots;
    std::vector<std::weak_ptr<ui::ModalPanel>> m_opened;
    std::vector<device::Timer> m_calls;
    device::Subscription m_killAlertsObserver;
    device::Subscription m_closeObserver;
};

} // namespace kestrum
