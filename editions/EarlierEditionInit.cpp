/*
 * Starts an earlier edition inside the Settings process: it stores the edition, arranges for the
 * pane to close, and subscribes two relays that turn Darwin notices into posts on the process's
 * own notification center, where pages such as the lock page listen.
 */
#include "editions/EarlierEditionInit.h"

#include "contracts/Notifications.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/Log.h"
#include "device/Process.h"
#include "device/Subscription.h"
#include "pane/bundle/KestrumProInit.h"
#include "pane/model/PaneNotifications.h"

#include <vector>

namespace kestrum {

namespace {

struct LoadTimeRegistrations {
    std::vector<device::Subscription> subscriptions;
};

} // namespace

void EarlierEditionInit::Init(PaneEdition::Kind edition)
{
    PaneEdition::setCurrent(edition);
    device::log("Kestrum Pro: Loaded in settings", {});

    auto& process = device::Process::current();
    // The vector lives in storage kept by the process, so the subscriptions outlast this call; a
    // vector local to Init would drop them on return and the relays would fall silent.
    auto& registrations = process.local<LoadTimeRegistrations>().subscriptions;
    closePaneWhenSettingsLeaves(registrations);
    auto& darwinCenter = process.device().darwinCenter();
    registrations.push_back(
        darwinCenter.addObserver(process, darwin::earlier::appsLoaded, &appsAllLoaded));
    registrations.push_back(
        darwinCenter.addObserver(process, darwin::earlier::checkOnApps, &checkOnApps));
}

void EarlierEditionInit::appsAllLoaded()
{
    auto& centre = device::Process::current().notificationCenter();
    centre.post(notifications::checkOnApplications);
    centre.post(notifications::doneWaiting);
}

void EarlierEditionInit::checkOnApps()
{
    device::Process::current().notificationCenter().post(notifications::checkOnAppLoading);
}

} // namespace kestrum
