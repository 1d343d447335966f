/*
 * Checks that the setup wrappers in the settings bundle's page table are distinct classes and that
 * pressing their bar buttons does not close them. The distinct types are settled at compile time
 * by the static_asserts; the tests then make wrappers through the table's factories, present them
 * over Settings and press both buttons.
 */
#include "PaneTest.h"
#include "pane/pages/KestrumCustomPassController.h"
#include "pane/pages/KestrumLockedSetupController.h"
#include "pane/pages/KestrumSetupController.h"
#include "prefs/ListController.h"
#include "prefs/SetupController.h"

#include <type_traits>

namespace panetest {

namespace {

using kestrum::KestrumCustomPassController;
using kestrum::KestrumLockedSetupController;
using kestrum::KestrumSetupController;

// The three wrappers are one class template under three names: three types, three classes.
static_assert(!std::is_same_v<KestrumSetupController, KestrumLockedSetupController>);
// std::is_same_v compares two types and sees through aliases, so all three pairs are needed, and
// two names for one type would stop the build.
static_assert(!std::is_same_v<KestrumSetupController, KestrumCustomPassController>);
static_assert(!std::is_same_v<KestrumLockedSetupController, KestrumCustomPassController>);

class SetupWrapperTest : public PaneTest { };

// Every wrapper of the page table is made under its own class name, and no press of its bar
// dismisses it: its page closes it.
TEST_F(SetupWrapperTest, EveryWrapperLeavesClosingToItsPage)
{
    openPane();
    // Collects the wrappers that pass the filter; the ordered comparison at the end fails if the
    // table gains, loses or reorders one.
    std::vector<std::string> names;
    for (const auto& line : kestrum::KestrumProSettingsBundle::pages()) {
        if (line.closing != kestrum::KestrumProSettingsBundle::Closing::WrapperDismissed)
            continue;
        SCOPED_TRACE(line.wrapper.name);
        names.push_back(line.wrapper.name);
        auto wrapper = std::dynamic_pointer_cast<prefs::SetupController>(line.wrapper.factory());
        ASSERT_TRUE(wrapper);
        EXPECT_EQ(wrapper->className(), line.wrapper.name);
        EXPECT_TRUE(wrapper->isKindOfClass("PSSetupController"));

        wrapper->setViewControllers({ std::make_shared<prefs::ListController>() });
        settingsNavigation()->presentViewController(wrapper, false);
        for (int button :
            { prefs::SetupController::rightButton, prefs::SetupController::leftButton })
            wrapper->navigationBarButtonClicked(button);
        // Leaves time for a delayed dismissal to show.
        advance(1);
        EXPECT_EQ(settingsNavigation()->presentedViewController(), wrapper);
        // Closed by hand, so that the next wrapper is presented with nothing in its place.
        wrapper->dismissViewControllerAnimated(false);
        advance(1);
        EXPECT_FALSE(settingsNavigation()->presentedViewController());
    }
    EXPECT_EQ(names,
        (std::vector<std::string> { KestrumLockedSetupController::className,
            KestrumSetupController::className, KestrumCustomPassController::className }));
}

// Told apart by type as by class name.
TEST_F(SetupWrapperTest, EachNameIsItsOwnType)
{
    openPane();
    const auto* line = kestrum::KestrumProSettingsBundle::page("KestrumPasswordCustom");
    ASSERT_TRUE(line);
    auto made = line->wrapper.factory();
    // The casts test the object's real type, which a matching class name string would not prove.
    EXPECT_TRUE(std::dynamic_pointer_cast<KestrumCustomPassController>(made));
    EXPECT_FALSE(std::dynamic_pointer_cast<KestrumSetupController>(made));
    EXPECT_FALSE(std::dynamic_pointer_cast<KestrumLockedSetupController>(made));
}

} // namespace
} // namespace panetest
