// The road of one lock, end to end, with the companion and the locker stand-ins loaded into the
// home screen: the owner locks Camera on the lock page, leaves Settings, meets the locker's
// password prompt on the home screen, then unlocks Camera again and it opens at once.

#include "HomeScreenRoad.h"
#include "LockPageTest.h"
#include "ui/Label.h"
#include "ui/ProgressBarHUD.h"
#include "ui/ProgressView.h"

namespace panetest {
namespace {

class LockPageRoadTest : public LockPageTest {
protected:
    static constexpr const char* camera = "com.apple.camera";

    void SetUp() override
    {
        LockPageTest::SetUp();
        road.start();
    }

    // Opens the lock page from the home list and lets the companion answer: its six steps,
    // then the list and completion.
    std::shared_ptr<KestrumAllAppsController> openAndLoad()
    {
        openPane();
        auto tapped = lists().tapSpecifier("Lock Applications");
        EXPECT_TRUE(tapped) << tapped.message;
        runUntilIdle();
        auto page = lockPage.page();
        if (!page)
            return nullptr;
        advance(0.65);
        EXPECT_TRUE(page->waitHud()) << "still loading after the sixth step";
        if (auto hud = page->waitHud()) {
            EXPECT_DOUBLE_EQ(hud->progressView()->progress(), 1.0);
            EXPECT_EQ(hud->label()->text(), "Finished!");
        }
        advance(1.0);
        EXPECT_FALSE(page->waitHud());
        return page;
    }

    HomeScreenRoad road { [this]() -> device::Device& { return device(); } };
};

TEST_F(LockPageRoadTest, LockOnThePageAskOnTheHomeScreenUnlockAndOpen)
{
    launchSettings();
    device().bringToFront(apps::SettingsApp::bundleIdentifier);
    writeSettings({ { "UniversalPassword", "1234" }, { "SafetyWord", "secret" },
        { "FirstOpened", "yes" }, { "LockSelf", false } });

    auto page = openAndLoad();
    ASSERT_TRUE(page);
    ASSERT_TRUE(lockPage.tile(page, "Camera")) << "the companion lists Camera";
    ASSERT_TRUE(lockPage.tapTile("Camera"));
    settings.answerSheet("Would you like to lock Camera?", "Lock");
    EXPECT_TRUE(lockPage.tile(page, "Camera")->isLocked());

    road.pressHome();
    road.tapIcon("Camera");
    auto prompt = road.prompt();
    ASSERT_TRUE(prompt) << "the locker asks for the password";
    EXPECT_EQ(prompt->title(), "Camera");
    EXPECT_NE(device().frontApplication(), camera);
    road.homeScreen().run([&] { prompt->clickButton(0); });
    runUntilIdle();
    ASSERT_FALSE(road.prompt()) << "Cancel closes the prompt";

    road.tapIcon("Settings");
    ASSERT_EQ(device().frontApplication(), apps::SettingsApp::bundleIdentifier);
    page = openAndLoad();
    ASSERT_TRUE(page);
    EXPECT_TRUE(lockPage.tile(page, "Camera")->isLocked());
    ASSERT_TRUE(lockPage.tapTile("Camera"));
    settings.answerSheet("Would you like to unlock Camera?", "Unlock");

    EXPECT_TRUE(lockEntries().empty());
    road.pressHome();
    road.tapIcon("Camera");
    EXPECT_FALSE(road.prompt());
    EXPECT_EQ(device().frontApplication(), camera);
}

} // namespace
} // namespace panetest
