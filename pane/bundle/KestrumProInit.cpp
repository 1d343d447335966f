#include "pane/bundle/KestrumProInit.h"

#include "contracts/Notifications.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/Log.h"
#include "device/Process.h"
#include "pane/bundle/KestrumProSettingsBundle.h"
#include "pane/model/PaneNotifications.h"
#include "pane/pages/KestrumProSettingsAppDelegate.h"
#include "prefs/SettingsNavigation.h"
#include "store/SettingsSeed.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"

#include <algorithm>
#include <vector>

namespace kestrum {

namespace {

// The registrations of the load-time entry in one process; they end with the process.
struct LoadTimeRegistrations {
    std::vector<device::Subscription> subscriptions;
};

// True when the page on top of the Settings navigation stack is one of the application list
// pages, the only pages that follow the companion's progress.
bool listPageOnTop()
{
    auto root = prefs::SettingsNavigation::rootController();
    auto top = root ? root->topViewController() : nullptr;
    if (!top)
        return false;
    auto pages = KestrumProSettingsBundle::pages();
    return std::any_of(pages.begin(), pages.end(), [&](const auto& entry) {
        return entry.followsCompanion && top->isKindOfClass(entry.page.name);
    });
}

} // namespace

void closePaneWhenSettingsLeaves(std::vector<device::Subscription>& registrations)
{
    auto& centre = device::Process::current().notificationCenter();
    for (const char* notice : { ui::Application::willResignActiveNotification,
             ui::Application::didEnterBackgroundNotification }) {
        registrations.push_back(centre.addObserver(notice, [](const device::Notification&) {
            KestrumProSettingsAppDelegate::popAllControllers();
        }));
    }
}

void KestrumPro_init()
{
    device::log("Kestrum Pro Settings %@ Loaded", { SettingsSeed::paneVersion });

    auto& process = device::Process::current();
    auto& registrations = process.local<LoadTimeRegistrations>().subscriptions;
    closePaneWhenSettingsLeaves(registrations);
    auto& darwinCenter = process.device().darwinCenter();
    registrations.push_back(
        darwinCenter.addObserver(process, darwin::companionAppsLoaded, &appsAllLoaded));
    registrations.push_back(
        darwinCenter.addObserver(process, darwin::companionCheckOnApps, &checkOnApps));
}

void appsAllLoaded()
{
    if (!listPageOnTop())
        return;
    auto& centre = device::Process::current().notificationCenter();
    centre.post(notifications::checkOnApplications);
    centre.post(notifications::doneWaiting);
}

void checkOnApps()
{
    if (!listPageOnTop())
        return;
    device::Process::current().notificationCenter().post(notifications::checkOnAppLoading);
}

} // namespace kestrum
