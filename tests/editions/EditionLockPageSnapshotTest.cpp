#include "EditionLockPageTest.h"
#include "apps/HomeScreenApp.h"
#include "outside/SpringBoardLocker.h"
#include "support/Snapshot.h"
#include "ui/Renderer.h"

namespace editionstest {

namespace {

using EditionLockPageSnapshotTest = EditionLockPageTest;

// The page as the owner meets it after the locker gathered the home screen and the side
// index took the table to "P": the index down the right edge, the warning applications
// (Phone locked with its own password, Rock locked, Settings not), and the Utilities folder
// locked, which the iOS 5 edition draws on the folder background and the iOS 4 edition like
// an application.
TEST_F(EditionLockPageSnapshotTest, TheSectionedTableAtTheIndexLetterP)
{
    struct Case {
        const char* version;
        const char* golden;
    };
    for (const Case& c : { Case { "4.3", "lock-page-ios4" }, Case { "5.1", "lock-page-ios5" } }) {
        SCOPED_TRACE(c.version);
        TearDown();
        SetUp();
        prepare(c.version);
        outside::SpringBoardLocker::registerLibrary(device());
        device().launch(apps::HomeScreenApp::bundleIdentifier);
        openLockPage(c.version, {},
            { { "Identifiers",
                Array { lockEntry("com.apple.mobilephone", "77"), lockEntry("com.example.rock"),
                    Value::dict({ { "BundleID", "Utilities" }, { "Password", "1234" },
                        { "IsFolder", true } }) } } },
            /*prepared=*/true);
        advance(2); // the locker's steps and its completion
        ASSERT_TRUE(page());
        ASSERT_FALSE(page()->waitHud()) << page()->appLoading() << " steps";
        ASSERT_TRUE(ui::Driver().tapIndexTitle("P"));
        EXPECT_TRUE(
            testsupport::matchesGolden(ui::Renderer::renderScreen(ui::Application::shared()),
                testsupport::goldenPath("editions", c.golden)));
    }
}

} // namespace
} // namespace editionstest
