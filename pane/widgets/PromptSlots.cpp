#include "pane/widgets/PromptSlots.h"

#include "device/NotificationCenter.h"
#include "device/Process.h"
#include "device/RunLoop.h"
#include "pane/model/PaneNotifications.h"
#include "pane/widgets/PanePrompt.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/View.h"
#include "ui/ViewController.h"

#include <algorithm>

namespace kestrum {

namespace {

// The prompts the pages of one process opened, so a check can tell them from any other panel.
struct PagePromptLedger {
    std::vector<std::weak_ptr<ui::ModalPanel>> prompts;
    int opened { 0 };

    void add(const std::shared_ptr<ui::ModalPanel>& prompt)
    {
        std::erase_if(prompts, [](const auto& held) { return held.expired(); });
        prompts.push_back(prompt);
        ++opened;
    }
};

PagePromptLedger* ledger()
{
    device::Process* process = device::Process::currentOrNull();
    return process ? &process->local<PagePromptLedger>() : nullptr;
}

void closeWithoutAnswer(ui::ModalPanel& prompt)
{
    if (prompt.isVisible())
        prompt.dismissWithClickedButtonIndex(PanePrompt::noAnswer, false);
}

// True when the controller, or a container it is in, is on the stack of a navigation
// controller that is still shown: in a window, or only covered by what it presents. A modal
// wrapper being dismissed has left its window by the time its page disappears.
bool onScreenStack(const ui::ViewController& page)
{
    auto navigation = page.navigationController();
    if (!navigation)
        return false;
    bool shown = (navigation->isViewLoaded() && navigation->view()->window())
        || navigation->presentedViewController();
    if (!shown)
        return false;
    for (const auto& stacked : navigation->viewControllers()) {
        for (auto node = page.shared_from_this(); node; node = node->parentViewController()) {
            if (node == stacked)
                return true;
        }
    }
    return false;
}

} // namespace

PromptSlots::PromptSlots(std::size_t count)
    : m_slots(count)
{
}

PromptSlots::~PromptSlots()
{
    // Prompts are on the screen of a process; outside one (the process has ended) there is no
    // screen left to close them on.
    if (device::Process::currentOrNull())
        closeAll();
    else
        for (device::Timer& call : m_calls)
            call.invalidate();
}

const PromptSlots::Prompt& PromptSlots::hold(std::size_t slot, Prompt prompt)
{
    Prompt& held = m_slots.at(slot);
    held.reset();
    held = std::move(prompt);
    if (held)
        own(held);
    return held;
}

const PromptSlots::Prompt& PromptSlots::show(std::size_t slot, Prompt prompt)
{
    const Prompt& held = hold(slot, std::move(prompt));
    if (held)
        held->show();
    return held;
}

void PromptSlots::show(const Prompt& prompt)
{
    own(prompt);
    prompt->show();
}

void PromptSlots::show(const std::shared_ptr<ui::ActionSheet>& sheet, ui::View& view)
{
    own(sheet);
    sheet->showInView(view);
}

void PromptSlots::own(const std::shared_ptr<ui::ModalPanel>& prompt)
{
    closeOnKillAlerts();
    std::erase_if(m_opened, [](const auto& held) { return held.expired(); });
    if (std::none_of(m_opened.begin(), m_opened.end(),
            [&](const auto& held) { return held.lock() == prompt; }))
        m_opened.push_back(prompt);
    if (auto* pagePrompts = ledger())
        pagePrompts->add(prompt);
}

void PromptSlots::later(double seconds, std::function<void()> work)
{
    closeOnKillAlerts();
    std::erase_if(m_calls, [](const device::Timer& call) { return !call.isValid(); });
    m_calls.push_back(device::performAfter(seconds, std::move(work)));
}

void PromptSlots::closeAll()
{
    // Cancelled first, so nothing a closing prompt sets off finds a call of the closed page.
    for (device::Timer& call : m_calls)
        call.invalidate();
    m_calls.clear();
    for (const Prompt& prompt : m_slots) {
        if (prompt)
            closeWithoutAnswer(*prompt);
    }
    auto opened = std::move(m_opened);
    m_opened.clear();
    for (const auto& held : opened) {
        if (auto prompt = held.lock())
            closeWithoutAnswer(*prompt);
    }
}

void PromptSlots::closeIfLeft(const ui::ViewController& page)
{
    if (!onScreenStack(page))
        closeAll();
}

void PromptSlots::observeKillAlerts(std::function<void()> killAlerts)
{
    closeOnKillAlerts();
    m_killAlertsObserver
        = device::Process::current().notificationCenter().addObserver(notifications::killAlerts,
            [killAlerts = std::move(killAlerts)](const device::Notification&) { killAlerts(); });
}

void PromptSlots::closeOnKillAlerts()
{
    if (m_closeObserver.active())
        return;
    device::Process* process = device::Process::currentOrNull();
    if (!process)
        return;
    m_closeObserver = process->notificationCenter().addObserver(
        notifications::killAlerts, [this](const device::Notification&) { closeAll(); });
}

bool PromptSlots::isPagePrompt(const ui::ModalPanel& prompt)
{
    const auto* pagePrompts = ledger();
    return pagePrompts
        && std::any_of(pagePrompts->prompts.begin(), pagePrompts->prompts.end(),
            [&](const auto& held) { return held.lock().get() == &prompt; });
}

int PromptSlots::promptsOpened()
{
    const auto* pagePrompts = ledger();
    return pagePrompts ? pagePrompts->opened : 0;
}

} // namespace kestrum
