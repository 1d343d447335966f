/*
 * Carries an application list page through its loading phase. Three notices are tied to callbacks
 * given by the page, step notices move the display through a fixed table, and completion ends the
 * phase with tiles or an error prompt. Whether the display is still up decides if a completion
 * counts, while the step counter runs on independently of it.
 */
#include "pane/widgets/AppListLoading.h"

#include "device/NotificationCenter.h"
#include "device/Process.h"
#include "pane/model/PaneNotifications.h"
#include "pane/model/PaneSettings.h"
#include "pane/widgets/InformationPrompt.h"
#include "ui/ProgressBarHUD.h"

#include <array>

namespace kestrum {

namespace {

// The loading display's steps, by the number of step notices received before.
struct LoadingStep {
    double progress;
    const char* text;
};
constexpr std::array<LoadingStep, 6> loadingSteps { {
    { 0.18, "Initializing..." },
    { 0.25, "Gathering Applications..." },
    { 0.4, "Updating Database..." },
    { 0.6, "Saving Icons..." },
    { 0.8, "Cleaning Up..." },
    { 1.0, "Finished!" },
} };

} // namespace

AppListLoading::AppListLoading() = default;
AppListLoading::~AppListLoading() = default;

void AppListLoading::observe(std::function<void()> checkApps,
    std::function<void()> updateAppLoading, std::function<void()> killAlerts)
{
    auto& centre = device::Process::current().notificationCenter();
    auto add = [&](const device::NotificationName& name, std::function<void()> call) {
        m_observers.push_back(centre.addObserver(
            name, [call = std::move(call)](const device::Notification&) { call(); }));
    };
    add(notifications::checkOnApplications, std::move(checkApps));
    add(notifications::checkOnAppLoading, std::move(updateAppLoading));
    add(notifications::killAlerts, std::move(killAlerts));
}

void AppListLoading::startRunningTable(ui::View& view)
{
    // The display goes up before the request, so that steps and a completion sent in reply find it
    // there.
    waitingToLoadApps(view);
    PaneSettings::delayLoad();
}

void AppListLoading::waitingToLoadApps(ui::View& view)
{
    m_display.show(view, panelText, firstLabelText);
}

void AppListLoading::updateAppLoading()
{
    // The first notice reads 0 and shows 0.18, the sixth reads 5 and shows 1.0, and the seventh
    // reads 6 and returns.
    int step = m_appLoading++;
    if (step < 0 || step >= static_cast<int>(loadingSteps.size()))
        return;
    m_display.showStep(loadingSteps[step].progress, loadingSteps[step].text);
}

bool AppListLoading::finishTableInit(PromptSlots& page, bool listIsEmpty,
    const std::function<void()>& showTiles, const std::function<void()>& notice)
{
    // Closing comes first because its answer is the gate: a second completion gets false and
    // leaves here.
    if (!m_display.close())
        return false;

    if (!listIsEmpty)
        showTiles();
    else
        InformationPrompt::show(
            page, "Applications could not be loaded, please try again.", "Loading Error");
    // Runs after a loading error too, not only after the tiles.
    notice();
    return true;
}

} // namespace kestrum
