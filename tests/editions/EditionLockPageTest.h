#pragma once

// The earlier editions' lock page on a fresh phone of that edition, opened from the home list
// with the gathered applications already in the plain file. No locker runs: a test sends the
// locker's notices itself (complete(), step()), so it decides what the file holds at each.
//
//     auto page = openLockPage("5.1", { app("Camera", "com.apple.camera") });
//     complete();
//     EXPECT_TRUE(tapRow("Camera"));

#include "EditionTest.h"
#include "contracts/Notifications.h"
#include "editions/KestrumAllAppsController.h"
#include "ui/ActionSheet.h"
#include "ui/Driver.h"
#include "ui/TableView.h"

#include <algorithm>

namespace editionstest {

using foundation::Array;
using LockPage = kestrum::earlier::KestrumAllAppsController;

class EditionLockPageTest : public EditionTest {
protected:
    static Value app(const std::string& name, const std::string& bundleID)
    {
        return Value::dict({ { "AppName", name }, { "BundleID", bundleID }, { "IsFolder", false },
            { "IconPath", "" } });
    }
    static Value folder(const std::string& name, std::initializer_list<std::string> members)
    {
        Array ids(members.begin(), members.end());
        return Value::dict({ { "AppName", name }, { "BundleID", name }, { "IsFolder", true },
            { "BundleIDs", Value::array(std::move(ids)) }, { "IconPath", "" } });
    }
    static Value lockEntry(const std::string& bundleID, const std::string& password = "1234")
    {
        return Value::dict(
            { { "BundleID", bundleID }, { "Password", password }, { "IsFolder", false } });
    }

    // The home list of a phone of that version (main password "1234", the one-time notices
    // already seen unless `changes` takes them away), then the lock page. `prepared`: the
    // phone was prepared already (a test that starts the home screen first).
    std::shared_ptr<LockPage> openLockPage(const std::string& version, const Array& applications,
        const foundation::Dictionary& changes = {}, bool prepared = false)
    {
        if (!prepared)
            prepare(version);
        foundation::Dictionary record { { "UniversalPassword", "1234" }, { "FirstOpened", "Found" },
            { "NewVersion2", "2.2" }, { "NewLock", "NewMethod" }, { "LockSelf", false },
            { "OpenApps", "FirstPen" }, { "FastModeApps", "FirstView" },
            { "ApplicationData", applications } };
        // A null in `changes` leaves the key out.
        for (const auto& [key, value] : changes) {
            if (value.isNull())
                record.erase(key);
            else
                record[key] = value;
        }
        writeSettings(record);
        openPane();
        auto opened = prefs::ListDriver().tapSpecifier("LockAppsID");
        EXPECT_TRUE(opened) << opened.message;
        return page();
    }

    std::shared_ptr<LockPage> page()
    {
        auto navigation = apps::SettingsApp::rootController();
        return navigation ? std::dynamic_pointer_cast<LockPage>(navigation->topViewController())
                          : nullptr;
    }

    // The locker's completion and one of its steps, relayed by the bundle.
    void complete() { postDarwin(kestrum::darwin::earlier::appsLoaded); }
    void step() { postDarwin(kestrum::darwin::earlier::checkOnApps); }

    ui::Driver::Result tap(const std::string& title) { return ui::Driver().tapControl(title); }

    std::shared_ptr<ui::ActionSheet> topSheet()
    {
        return std::dynamic_pointer_cast<ui::ActionSheet>(ui::Application::shared().topPanel());
    }

    // Headers and row labels of the page's table.
    std::vector<std::string> headers()
    {
        std::vector<std::string> titles;
        auto& table = *page()->appTable();
        for (int section = 0; section < table.numberOfSections(); ++section)
            titles.push_back(table.headerTitle(section).value_or(""));
        return titles;
    }
    std::vector<std::string> rows(int section)
    {
        std::vector<std::string> labels;
        auto& table = *page()->appTable();
        for (int row = 0; row < table.numberOfRowsInSection(section); ++row)
            labels.push_back(table.labelForRowAtIndexPath({ section, row }));
        return labels;
    }

    int darwinPosts(std::string_view name)
    {
        const auto& posts = device().darwinCenter().posts();
        return static_cast<int>(std::count_if(
            posts.begin(), posts.end(), [&](const auto& post) { return post.name == name; }));
    }
};

} // namespace editionstest
