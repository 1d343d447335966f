#pragma once

// The guard as the owner meets it: a new phone with the product installed (the pane, the guard
// library's file and filter), the guard registered with the device, locking on, and the pane's
// lock page to lock Photos, Camera or Mail with, as an owner does.
//
//     lockOnThePage("Photos");           // in Settings, through the lock page
//     leavePane();                       // back to Settings' own list
//     lists().tapSpecifier("Wallpaper");

#include "contracts/Paths.h"
#include "guard/KestrumProPCDeleteAlert.h"
#include "guard/KestrumProPCMInstaller.h"
#include "support/product/LockPage.h"
#include "support/product/ProductPhoneTest.h"

#include <string>
#include <vector>

namespace guardtest {

class GuardRoadTest : public testsupport::ProductPhoneTest {
protected:
    void SetUp() override
    {
        testsupport::ProductPhoneTest::SetUp();
        kestrum::KestrumProPCMInstaller::registerLibrary(device());
        ASSERT_TRUE(fs().createEmptyFile(kestrum::paths::enableFlagFile));
    }

    // Opens the lock page from the home list, lets the companion answer with Photos, Camera and
    // Mail, and locks or unlocks each named tile.
    void toggleOnThePage(const std::vector<std::string>& names, const char* answer = "Lock")
    {
        launchSettings();
        writeListFile({ app("Photos", "com.apple.mobileslideshow"),
            app("Camera", "com.apple.camera"), app("Mail", "com.apple.mobilemail") });
        auto page = lockPage.open();
        ASSERT_TRUE(page);
        lockPage.completeLoading();
        for (const auto& name : names) {
            ASSERT_TRUE(lockPage.tapTile(name));
            ASSERT_TRUE(driver().tapControl(answer));
            runUntilIdle();
        }
    }

    // Pops the pane's pages: Settings shows its own list.
    void leavePane()
    {
        settingsNavigation()->popToRootViewControllerAnimated(false);
        runUntilIdle();
    }

    std::shared_ptr<kestrum::KestrumProPCDeleteAlert> guardPrompt()
    {
        return std::dynamic_pointer_cast<kestrum::KestrumProPCDeleteAlert>(
            application().topPanel());
    }

    testsupport::LockPage lockPage { settings };
};

} // namespace guardtest
