#pragma once

// The hide and the launch hidden applications pages as the owner meets them, opened from the
// home list's rows: their tiles found and tapped where they are on screen, the questions
// answered, the hidden records and notices read. A fixture holds one over its Settings session
// and its lock page (the pages load the same way):
//
//     HidePages hidePages { settings, lockPage };   // a member
//     auto page = hidePages.openHide();             // the loading display is up
//     lockPage.completeLoading();
//     hidePages.answer("Camera", "Hide");           // tap the tile, then the question's button

#include "pane/model/PaneNotifications.h"
#include "pane/pages/KestrumHideAppsController.h"
#include "pane/pages/KestrumShowAndLaunchHiddenApps.h"
#include "pane/widgets/AppsCustomView.h"
#include "store/SettingsKeys.h"
#include "support/product/LockPage.h"
#include "support/product/SettingsSession.h"
#include "ui/ActionSheet.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace panetest {

class HidePages {
public:
    static constexpr const char* relayout = "tovu.kestrumpro.relayout.screen";
    static constexpr const char* launchHidden = "tovu.kestrumpro.launch.hidden.app";

    HidePages(testsupport::SettingsSession& settings, testsupport::LockPage& lockPage)
        : m_settings(settings)
        , m_lockPage(lockPage)
    {
    }

    // The pages opened from the home list (after merging `extra`), the loading display up.
    std::shared_ptr<kestrum::KestrumHideAppsController> openHide(
        const foundation::Dictionary& extra = {})
    {
        return openFromHomeList<kestrum::KestrumHideAppsController>("Hide Applications", extra);
    }
    std::shared_ptr<kestrum::KestrumShowAndLaunchHiddenApps> openLaunch(
        const foundation::Dictionary& extra = {})
    {
        return openFromHomeList<kestrum::KestrumShowAndLaunchHiddenApps>(
            "Launch Hidden Applications", extra);
    }

    // The hide page after loading, with the first-open notice already seen.
    std::shared_ptr<kestrum::KestrumHideAppsController> openLoadedHide(
        const foundation::Dictionary& extra = {})
    {
        foundation::Dictionary record = extra;
        record.emplace(kestrum::SettingsKey::FirstOpenHideApps, "Initiated");
        auto page = openHide(record);
        m_lockPage.completeLoading();
        return page;
    }

    // The tiles of the top page's scroll view, in layout order.
    std::vector<std::shared_ptr<kestrum::AppsCustomView>> shownTiles()
    {
        std::vector<std::shared_ptr<kestrum::AppsCustomView>> tiles;
        auto page = m_settings.topPage();
        if (!page)
            return tiles;
        std::vector<std::shared_ptr<ui::View>> pending { page->view() };
        while (!pending.empty()) {
            auto view = pending.back();
            pending.pop_back();
            if (auto tile = std::dynamic_pointer_cast<kestrum::AppsCustomView>(view)) {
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
    std::shared_ptr<kestrum::AppsCustomView> shownTile(const std::string& name, int nth = 0)
    {
        for (const auto& tile : shownTiles()) {
            if (tile->appDictionary().get("AppName").description() == name && nth-- == 0)
                return tile;
        }
        return nullptr;
    }

    // Taps the tile's icon where it is on screen.
    void tapIcon(const kestrum::AppsCustomView& tile)
    {
        const auto& icon = tile.iconButton();
        auto tapped = m_settings.driver().tapPoint(
            icon->convertPointToView(icon->bounds().center(), nullptr));
        ASSERT_TRUE(tapped) << tapped.message;
        m_settings.runUntilIdle();
    }

    // Taps the tile (its icon) and answers the question with the button.
    void answer(const std::shared_ptr<kestrum::AppsCustomView>& tile, const std::string& button)
    {
        ASSERT_TRUE(tile);
        tapIcon(*tile);
        ASSERT_TRUE(m_settings.topSheet()) << "a question";
        ASSERT_TRUE(m_settings.driver().tapControl(button));
        m_settings.runUntilIdle();
    }
    void answer(const std::string& name, const std::string& button)
    {
        answer(shownTile(name), button);
    }

    foundation::Array hiddenRecords()
    {
        auto stored = m_settings.read(kestrum::SettingsKey::HiddenApplications);
        return stored && stored->asArray() ? *stored->asArray() : foundation::Array();
    }

    // Writes down the objects of "ReloadAppHiddenOrNot" from now on, into hiddenNotices.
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
    template <class Page>
    std::shared_ptr<Page> openFromHomeList(
        std::string_view row, const foundation::Dictionary& extra)
    {
        m_settings.openFromHomeList(row, extra);
        return std::dynamic_pointer_cast<Page>(m_settings.topPage());
    }

    testsupport::SettingsSession& m_settings;
    testsupport::LockPage& m_lockPage;
    device::Subscription m_hiddenObserver;
};

} // namespace panetest
