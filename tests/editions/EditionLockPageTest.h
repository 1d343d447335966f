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
#include "support/product/CompanionList.h"
#include "ui/ActionSheet.h"
#include "ui/Driver.h"
#include "ui/TableView.h"

namespace editionstest {

using foundation::Array;
using LockPage = kestrum::earlier::KestrumAllAppsController;
using testsupport::lockEntry;

class EditionLockPageTest : public EditionTest {
protected:
    static Value app(const std::string& name, const std::string& bundleID)
    {
        return Value::dict({ { "AppName", name }, { "BundleID", bundleID }, { "IsFolder", false },
            { "IconPath", "" } });
    }
    static Value folder(const std::string& name, std::initializer_list<std::string> members)
    {
        return testsupport::folderRecord(name, members);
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
        settings.tapRow("LockAppsID");
        return page();
    }

    std::shared_ptr<LockPage> page()
    {
        return std::dynamic_pointer_cast<LockPage>(settings.topPage());
    }

    // The locker's completion and one of its steps, relayed by the bundle.
    void complete() { postDarwin(kestrum::darwin::earlier::appsLoaded); }
    void step() { postDarwin(kestrum::darwin::earlier::checkOnApps); }

    ui::Driver::Result tap(const std::string& title) { return settings.driver().tapControl(title); }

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

    int darwinPosts(std::string_view name) { return testsupport::darwinPosts(device(), name); }
};

} // namespace editionstest
