#include "prefs/SettingsNavigation.h"

#include "PrefsTest.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using prefstest::PrefsTest;

// Puts windows up in the test's process and answers the navigation controller a bundle should
// find there (null for none).
using Screen = std::function<std::shared_ptr<ui::NavigationController>()>;

std::shared_ptr<ui::Window> keyWindowWith(std::shared_ptr<ui::ViewController> root)
{
    auto window = ui::Window::create();
    window->setRootViewController(std::move(root));
    window->makeKeyAndVisible();
    return window;
}

std::shared_ptr<ui::NavigationController> settingsNavigation()
{
    return ui::NavigationController::create(ui::ViewController::create());
}

struct Case {
    std::string name;
    Screen screen;
};

class SettingsNavigationTest : public PrefsTest, public testing::WithParamInterface<Case> { };

TEST_P(SettingsNavigationTest, FindsTheKeyWindowsNavigationController)
{
    auto expected = GetParam().screen();
    EXPECT_EQ(prefs::SettingsNavigation::rootController(), expected);
}

// The application keeps the windows it shows, so they stay up for the whole case.
INSTANTIATE_TEST_SUITE_P(Screens, SettingsNavigationTest,
    testing::Values(Case { "NoWindow", [] { return std::shared_ptr<ui::NavigationController>(); } },
        Case { "NavigationAtTheRoot",
            [] {
                auto navigation = settingsNavigation();
                keyWindowWith(navigation);
                return navigation;
            } },
        Case { "PlainPageAtTheRoot",
            [] {
                keyWindowWith(ui::ViewController::create());
                return std::shared_ptr<ui::NavigationController>();
            } },
        Case { "LaterKeyWindowWithoutNavigation",
            [] {
                keyWindowWith(settingsNavigation());
                keyWindowWith(ui::ViewController::create());
                return std::shared_ptr<ui::NavigationController>();
            } },
        Case { "LaterKeyWindowWithNavigation",
            [] {
                keyWindowWith(ui::ViewController::create());
                auto navigation = settingsNavigation();
                keyWindowWith(navigation);
                return navigation;
            } }),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
