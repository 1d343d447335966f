#include "PaneTest.h"
#include "prefs/ControllerFactory.h"
#include "runtime/Runtime.h"

namespace panetest {
namespace {

using Bundle = kestrum::KestrumProSettingsBundle;

using PageTableTest = PaneTest;

// The pages close in the order the pane requires, the root pages between the pages pushed over
// them and the custom password groups' modal page; pages not built yet keep their place.
TEST_F(PageTableTest, PagesCloseInTheOrderThePaneRequires)
{
    std::vector<std::string> order;
    for (const auto& entry : Bundle::pages())
        order.emplace_back(entry.page.name);
    EXPECT_EQ(order,
        (std::vector<std::string> { "KestrumSettingsController", "PasswordSettingsView",
            "KestrumCustomLockedSetupController", "KestrumAllAppsController",
            "KestrumCustomSetupController", "KestrumHideAppsController",
            "KestrumShowAndLaunchHiddenApps", "KestrumProSettingsAppDelegate",
            "KestrumPasswordCustom" }));
}

// Once Settings has loaded the bundle, a built class is known to the runtime under its
// superclass and made by name when its line says so; a class not built yet is not loaded, so
// its pages are looked for by name and never found.
TEST_F(PageTableTest, TheBundleBringsEveryBuiltClassOfTheTable)
{
    struct Case {
        const char* name;
        const char* superclass; // nullptr: not loaded
        bool madeByName;
    };
    const Case cases[] = {
        { "KestrumProSettingsAppDelegate", "PSListController", true },
        { "KestrumSettingsController", "PSListController", true },
        { "PasswordSettingsView", "PSListController", false },
        { "KestrumSetupController", "PSSetupController", true },
        { "KestrumCustomSetupController", "PSListController", true },
        { "CustomPassAlertViewSettings", "UIAlertView", false },
        { "MNESliderValuePopupView", "UIView", false },
        { "KestrumAllAppsController", "PSViewController", true },
        { "AppsCustomView", "UIView", false },
        { "ABTableViewCell", "UITableViewCell", false },
        { "ABTableViewCellView", "UIView", false },
        { "AppCell", "ABTableViewCell", false },
        { "KestrumHideAppsController", "PSViewController", true },
        { "KestrumShowAndLaunchHiddenApps", "PSViewController", true },
        { "KestrumLockedSetupController", "PSSetupController", true },
        { "KestrumCustomLockedSetupController", "PSViewController", true },
        { "KestrumCustomPassController", "PSSetupController", true },
        { "KestrumPasswordCustom", "PSViewController", true },
    };
    openHomeList();
    auto& runtime = device::Process::current().runtime();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const runtime::Class* loaded = runtime.getClass(entry.name);
        ASSERT_EQ(loaded != nullptr, entry.superclass != nullptr);
        if (loaded != nullptr) {
            EXPECT_TRUE(runtime.isKindOf(entry.name, entry.superclass));
        }
        EXPECT_EQ(
            prefs::ControllerFactory::current().make(entry.name) != nullptr, entry.madeByName);
    }
}

} // namespace
} // namespace panetest
