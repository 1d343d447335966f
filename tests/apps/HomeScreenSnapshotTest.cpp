#include "HomeScreenTest.h"
#include "support/Snapshot.h"
#include "ui/Renderer.h"

namespace homescreentest {
namespace {

using HomeScreenSnapshotTest = HomeScreenTest;

// The home screen as a new phone shows it: wallpaper, the first page, the page dots, the dock.
TEST_F(HomeScreenSnapshotTest, TheFirstPageAndTheDock)
{
    boot();
    inHomeScreen([] {
        EXPECT_TRUE(
            testsupport::matchesGolden(ui::Renderer::renderScreen(ui::Application::shared()),
                testsupport::goldenPath("apps", "home-screen")));
    });
}

// A folder open over the dimmed home screen, its members under its name.
TEST_F(HomeScreenSnapshotTest, AnOpenFolder)
{
    boot();
    ASSERT_TRUE(tapIcon("Utilities"));
    inHomeScreen([] {
        EXPECT_TRUE(
            testsupport::matchesGolden(ui::Renderer::renderScreen(ui::Application::shared()),
                testsupport::goldenPath("apps", "open-folder")));
    });
}

// The app switcher with the running applications and their close boxes.
TEST_F(HomeScreenSnapshotTest, TheAppSwitcher)
{
    boot();
    ASSERT_TRUE(tapIcon("Camera"));
    pressHome();
    ASSERT_TRUE(tapIcon("Rock"));
    doublePressHome();
    inHomeScreen([] {
        EXPECT_TRUE(
            testsupport::matchesGolden(ui::Renderer::renderScreen(ui::Application::shared()),
                testsupport::goldenPath("apps", "app-switcher")));
    });
}

} // namespace
} // namespace homescreentest
