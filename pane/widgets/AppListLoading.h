#pragma once

// The loading of the application list pages that ask the companion for their list (the lock
// and the hide applications pages), kept by each page as its loading state:
//
//   at creation   observe(weakSelf())        "CheckOnApplicationsKRM" → the page's checkApps,
//                                            "CheckOnAppLoading" → its updateAppLoading,
//                                            "KestrumKillAlerts" → its killAlerts
//                 startRunningTable(view)    the loading display up, the companion asked
//   each step     updateAppLoading()         the next of the six steps; later ones do nothing
//   completion    finishTableInit(...)       the display closed, the tiles or "Loading Error",
//                                            then the page's one-time notice; only once
//
// The root page relays the companion's notices only while such a page is on top of the
// Settings navigation stack. A completion that comes after the display has closed changes
// nothing, so a page shows its tiles and its notice once. The registrations end with this
// object, so with the page, and hold the page only weakly.

#include "device/Subscription.h"
#include "pane/widgets/LoadingDisplay.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {
class ProgressBarHUD;
class View;
} // namespace ui

namespace kestrum {

class PromptSlots;

class AppListLoading {
public:
    // The loading display's texts.
    static constexpr const char* panelText = "Please Wait... Loading Applications";
    static constexpr const char* firstLabelText = "Loading...";

    AppListLoading();
    ~AppListLoading();
    AppListLoading(const AppListLoading&) = delete;
    AppListLoading& operator=(const AppListLoading&) = delete;

    // Makes the page's checkApps, updateAppLoading and killAlerts run on their notices in the
    // current process for as long as the page and this object live.
    template <class Page> void observe(std::weak_ptr<Page> page)
    {
        observe([page] { call(page, &Page::checkApps); },
            [page] { call(page, &Page::updateAppLoading); },
            [page] { call(page, &Page::killAlerts); });
    }
    void observe(std::function<void()> checkApps, std::function<void()> updateAppLoading,
        std::function<void()> killAlerts);

    // Puts the loading display up in the view, then asks the companion to gather the
    // applications again (PaneSettings::delayLoad).
    void startRunningTable(ui::View& view);
    // Puts the loading display up in the view: the panel's text, "Loading..." and the bar at 0.
    void waitingToLoadApps(ui::View& view);
    // One step of the companion: the bar and the label of the step counted so far (the
    // counter goes on also after the display closed); from the seventh on, nothing.
    void updateAppLoading();
    // The end of loading, the first time only: closes the display, runs showTiles when the
    // list is not empty and shows "Loading Error" otherwise, then runs the page's one-time
    // notice. Answers false, doing nothing, when the display was no longer up.
    // "Loading Error" is the page's prompt.
    bool finishTableInit(PromptSlots& page, bool listIsEmpty,
        const std::function<void()>& showTiles, const std::function<void()>& notice);

    // Step notices received so far (AppLoading).
    int appLoading() const { return m_appLoading; }
    // The loading display while it is up, else null.
    const std::shared_ptr<ui::ProgressBarHUD>& waitHud() const { return m_display.hud(); }

private:
    template <class Page> static void call(const std::weak_ptr<Page>& page, void (Page::*method)())
    {
        if (auto alive = page.lock())
            ((*alive).*method)();
    }

    LoadingDisplay m_display;
    int m_appLoading { 0 };
    std::vector<device::Subscription> m_observers;
};

} // namespace kestrum
