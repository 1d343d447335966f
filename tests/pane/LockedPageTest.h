#pragma once

// The locked applications page as the owner meets it: a phone with the product installed, the
// companion's application list file written by the test, the lock entries in the settings
// record, and the page opened modally from the home list's "Locked Applications" row.
//
//     writeListFile({ app("Camera", "com.apple.camera"), app("Notes", "com.apple.mobilenotes") });
//     auto page = openLockedPage({ { "Identifiers", Value::array({ lockEntry("com.apple.camera") })
//     } }); driver().tapEditingControl("Camera"); driver().tapControl("Unlock");

#include "PaneTest.h"
#include "pane/pages/KestrumCustomLockedSetupController.h"
#include "pane/pages/KestrumLockedSetupController.h"
#include "pane/widgets/AppCell.h"
#include "ui/ActionSheet.h"
#include "ui/TableView.h"

namespace panetest {

using kestrum::KestrumCustomLockedSetupController;

class LockedPageTest : public PaneTest {
protected:
    // Opens the home list, merges `extra` and taps "Locked Applications"; answers the page the
    // wrapper carries.
    std::shared_ptr<KestrumCustomLockedSetupController> openLockedPage(
        const foundation::Dictionary& extra = {})
    {
        settings.openFromHomeList("Locked Applications", extra);
        return lockedPage();
    }

    // The wrapper shown over Settings, or null.
    std::shared_ptr<kestrum::KestrumLockedSetupController> wrapper()
    {
        auto navigation = settingsNavigation();
        return navigation ? std::dynamic_pointer_cast<kestrum::KestrumLockedSetupController>(
                   navigation->presentedViewController())
                          : nullptr;
    }

    std::shared_ptr<KestrumCustomLockedSetupController> lockedPage()
    {
        auto shown = wrapper();
        return shown ? std::dynamic_pointer_cast<KestrumCustomLockedSetupController>(
                   shown->topViewController())
                     : nullptr;
    }

    // The AppNames of the page's rows, in order, as its table shows them.
    static std::vector<std::string> rowNames(KestrumCustomLockedSetupController& page)
    {
        std::vector<std::string> names;
        auto& table = *page.appTable();
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row)
            names.push_back(table.labelForRowAtIndexPath({ 0, row }));
        return names;
    }

    // The row's cell, scrolled into sight.
    static std::shared_ptr<kestrum::AppCell> rowCell(
        KestrumCustomLockedSetupController& page, int row)
    {
        page.appTable()->scrollToRowAtIndexPath({ 0, row }, ui::TableViewScrollPosition::None);
        return std::dynamic_pointer_cast<kestrum::AppCell>(
            page.appTable()->cellForRowAtIndexPath({ 0, row }));
    }

    // Taps the row's delete control and its "Unlock".
    void unlockRow(const std::string& name)
    {
        auto shown = driver().tapEditingControl(name);
        ASSERT_TRUE(shown) << shown.message;
        auto confirmed = driver().tapControl("Unlock");
        ASSERT_TRUE(confirmed) << confirmed.message;
        runUntilIdle();
    }

    // "Unlock All" and its question answered with the button.
    void unlockAll(int button = 0)
    {
        auto tapped = driver().tapControl("Unlock All");
        ASSERT_TRUE(tapped) << tapped.message;
        auto sheet = topSheet();
        ASSERT_TRUE(sheet);
        sheet->clickButton(button);
        runUntilIdle();
    }
};

} // namespace panetest
