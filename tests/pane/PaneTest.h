#pragma once

// The pane's tests run on the product phone of tests/support/product/ProductPhoneTest.h: a
// fresh phone with the product and the Settings application installed, Settings driven
// through the fixture's `settings` session. A page's fixture derives from PaneTest and holds
// the helpers of the pages it drives (a LockPage, the HidePages, a HomeScreenRoad…).

#include "apps/SettingsApp.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Process.h"
#include "pane/bundle/KestrumProSettingsBundle.h"
#include "pane/pages/KestrumProSettingsAppDelegate.h"
#include "prefs/ListDriver.h"
#include "store/SettingsStore.h"
#include "support/product/CompanionList.h"
#include "support/product/ProductPhoneTest.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Driver.h"
#include "ui/ModalPanel.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace panetest {

using foundation::Value;
using PaneTest = testsupport::ProductPhoneTest;
using testsupport::lockEntry;

} // namespace panetest
