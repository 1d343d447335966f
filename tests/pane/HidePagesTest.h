#pragma once

// The hide and the launch hidden applications pages as the owner meets them: the lock page's
// phone (the companion's list file written by the test, the home list open, the companion's
// notices relayed by the root page), the pages opened from the home list's rows.
//
//     writeListFile({ app("Camera", "com.apple.camera"), app("Notes") });
//     auto page = hidePages.openHide();   // the loading display is up
//     lockPage.completeLoading();
//     hidePages.answer("Camera", "Hide"); // tap the tile, then the question's button

#include "HidePages.h"
#include "PaneTest.h"
#include "support/product/LockPage.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"

namespace panetest {

using kestrum::AppsCustomView;
using kestrum::KestrumAllAppsController;
using kestrum::KestrumHideAppsController;
using kestrum::KestrumShowAndLaunchHiddenApps;
using testsupport::LockPage;

class HidePagesTest : public PaneTest {
protected:
    static constexpr const char* relayout = HidePages::relayout;
    static constexpr const char* launchHidden = HidePages::launchHidden;

    LockPage lockPage { settings };
    HidePages hidePages { settings, lockPage };
};

} // namespace panetest
