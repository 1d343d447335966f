#pragma once

// The hide and the launch hidden applications pages as the owner meets them: the lock page's
// phone (the companion's list file written by the test, the home list open, the companion's
// notices relayed by the root page), opened from the home list's rows.
//
//     writeListFile({ app("Camera", "com.apple.camera"), app("Notes") });
//     auto page = openHidePage();         // the loading display is up
//     completeLoading();
//     answer("Camera", "Hide");           // tap the tile, then the question's button

#include "LockPageTest.h"
#include "pane/model/PaneNotifications.h"
#include "pane/pages/KestrumHideAppsController.h"
#include "pane/pages/KestrumShowAndLaunchHiddenApps.h"
#include "store/SettingsKeys.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"

namespace panetest {

using kestrum::KestrumHideAppsController;
using kestrum::KestrumShowAndLaunchHiddenApps;

class HidePagesTest : public LockPageTest {
protected:
    static constexpr const char* relayout = "tovu.kestrumpro.relayout.screen";
    static constexpr const char* launchHidden = "tovu.kestrumpro.launch.hidden.app";

    // Opens the home list, merges `extra` into the record and taps the row; answers the page
    // on top.
    template <class Page>
    std::shared_ptr<Page> openFromHomeList(
        const char* row, const foundation::Dictionary& extra = {})
    {
        openHomeList();
        if (!extra.empty())
            writeSettings(extra);
        auto tapped = lists().tapSpecifier(row);
        EXPECT_TRUE(tapped) << tapped.message;
        runUntilIdle();
        return std::dynamic_pointer_cast<Page>(topPage());
    }
    std::shared_ptr<KestrumHideAppsController> openHidePage(
        const foundation::Dictionary& extra = {})
    {
        return openFromHomeList<KestrumHideAppsController>("Hide Applications", extra);
    }
    std::shared_ptr<KestrumShowAndLaunchHiddenApps> openLaunchPage(
        const foundation::Dictionary& extra = {})
    {
        return openFromHomeList<KestrumShowAndLaunchHiddenApps>(
            "Launch Hidden Applications", extra);
    }

    // The hide page after loading, with the first-open notice already seen.
    std::shared_ptr<KestrumHideAppsController> openLoadedHidePage(
        const foundation::Dictionary& extra = {})
    {
        foundation::Dictionary record = extra;
        record.emplace(kestrum::SettingsKey::FirstOpenHideApps, "Initiated");
        auto page = openHidePage(record);
        completeLoading();
        return page;
    }

    // The tiles of the top page's scroll view, in layout order.
    std::vector<std::shared_ptr<AppsCustomView>> shownTiles()
    {
        std::vector<std::shared_ptr<AppsCustomView>> tiles;
        auto page = topPage();
        if (!page)
            return tiles;
        std::vector<std::shared_ptr<ui::View>> pending { page->view() };
        while (!pending.empty()) {
            auto view = pending.back();
            pending.pop_back();
            if (auto tile = std::dynamic_pointer_cast<AppsCustomView>(view)) {
                tiles.push_back(tile);
                continue;
            }
            const auto& subviews = view->subviews();
            pending.insert(pending.end(), subviews.rbegin(), subviews.rend());
        }
        return tiles;
    }
    std::vector<std::string> shownNames()
    {
        std::vector<std::string> names;
        for (const auto& tile : shownTiles())
            names.push_back(tile->appDictionary().get("AppName").description());
        return names;
    }
    // The nth tile of that name on the top page (from 0), or null.
    std::shared_ptr<AppsCustomView> shownTile(const std::string& name, int nth = 0)
    {
        for (const auto& tile : shownTiles()) {
            if (tile->appDictionary().get("AppName").description() == name && nth-- == 0)
                return tile;
        }
        return nullptr;
    }

    // Taps the tile's icon where it is on screen.
    void tapIcon(const AppsCustomView& tile)
    {
        const auto& icon = tile.iconButton();
        auto tapped = driver().tapPoint(icon->convertPointToView(icon->bounds().center(), nullptr));
        ASSERT_TRUE(tapped) << tapped.message;
        runUntilIdle();
    }

    // Taps the tile (its icon) and answers the question with the button.
    void answer(const std::shared_ptr<AppsCustomView>& tile, const std::string& button)
    {
        ASSERT_TRUE(tile);
        tapIcon(*tile);
        ASSERT_TRUE(topSheet()) << "a question";
        ASSERT_TRUE(driver().tapControl(button));
        runUntilIdle();
    }
    void answer(const std::string& name, const std::string& button)
    {
        answer(shownTile(name), button);
    }

    foundation::Array hiddenRecords()
    {
        auto stored = setting(kestrum::SettingsKey::HiddenApplications);
        return stored && stored->asArray() ? *stored->asArray() : foundation::Array();
    }

    // Writes down the objects of "ReloadAppHiddenOrNot" from now on.
    void recordHiddenNotices()
    {
        m_hiddenObserver = device::Process::current().notificationCenter().addObserver(
            kestrum::notifications::reloadAppHiddenOrNot,
            [this](const device::Notification& notice) {
                hiddenNotices.push_back(notice.userInfo.description());
            });
    }
    std::vector<std::string> hiddenNotices;

private:
    device::Subscription m_hiddenObserver;
};

} // namespace panetest
