#pragma once

// The lock applications page as the owner meets it: a phone with the product installed, the
// companion's application list file written by the test (or by the companion stand-in), the
// home list open. The companion's progress arrives as its Darwin notices, relayed by the root
// page, so every test goes through the relay as the page does on the phone.
//
//     writeListFile({ app("Camera", "com.apple.camera"), folder("Utilities", { ... }) });
//     auto page = lockPage.open();      // the loading display is up
//     lockPage.completeLoading();       // the companion's "apps loaded"
//     ASSERT_TRUE(lockPage.tapTile("Camera"));

#include "PaneTest.h"
#include "pane/pages/KestrumAllAppsController.h"
#include "pane/widgets/AppsCustomView.h"
#include "support/product/LockPage.h"
#include "ui/ActionSheet.h"

namespace panetest {

using kestrum::AppsCustomView;
using kestrum::KestrumAllAppsController;
using testsupport::LockPage;

class LockPageTest : public PaneTest {
protected:
    LockPage lockPage { settings };
};

} // namespace panetest
