// The road of one lock, end to end, with the companion and the locker stand-ins loaded into the
// home screen: the owner locks Camera on the lock page, leaves Settings, meets the locker's
// password prompt on the home screen, then unlocks Camera again and it opens at once.

#include "LockPageTest.h"
#include "apps/HomeButton.h"
#include "apps/HomeScreenView.h"
#include "apps/InventorianCompanion.h"
#include "apps/NewPhone.h"
#include "apps/SBIconController.h"
#include "apps/SBIconView.h"
#include "apps/SpringBoardLocker.h"
#include "ui/Label.h"
#include "ui/ProgressBarHUD.h"
#include "ui/ProgressView.h"

namespace panetest {
namespace {

class LockPageRoadTest : public LockPageTest {
protected:
    static constexpr const char* springboard = "com.apple.springboard";
    static constexpr const char* camera = "com.apple.camera";

    void SetUp() override
    {
        LockPageTest::SetUp();
        auto prepared = apps::NewPhone::prepare(device());
        ASSERT_TRUE(prepared) << prepared.error().message;
        apps::InventorianCompanion::registerLibrary(device());
        apps::SpringBoardLocker::registerLibrary(device());
        ASSERT_TRUE(fs().createEmptyFile(kestrum::paths::enableFlagFile));
        device().launch(springboard);
        device().bringToFront(springboard);
        runUntilIdle();
    }

    // Opens the lock page from the home list and lets the companion answer: its six steps,
    // then the list and completion.
    std::shared_ptr<KestrumAllAppsController> openAndLoad()
    {
        openPane();
        auto tapped = lists().tapSpecifier("Lock Applications");
        EXPECT_TRUE(tapped) << tapped.message;
        runUntilIdle();
        auto page = lockPage();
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

    void answerSheet(const std::string& title, const std::string& button)
    {
        auto sheet = topSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), title);
        ASSERT_TRUE(driver().tapControl(button));
        runUntilIdle();
    }

    device::Process& homeScreen() { return *device().process(springboard); }

    // Leaves Settings with the home button.
    void leaveSettings()
    {
        apps::HomeButton::press(device());
        runUntilIdle();
        ASSERT_EQ(device().frontApplication(), springboard);
    }

    // Taps the icon on the home screen in front.
    void tapOnHomeScreen(const std::string& name)
    {
        homeScreen().run([&] {
            auto icon = apps::SBIconController::shared().view()->revealIcon(name);
            ASSERT_TRUE(icon) << "no icon " << name << " in sight";
            gfx::Rect frame = icon->convertRectToView(icon->bounds(), nullptr);
            auto tapped = ui::Driver().tapPoint({ frame.midX(), frame.minY() + 20 });
            EXPECT_TRUE(tapped) << tapped.message;
        });
        runUntilIdle();
    }

    std::shared_ptr<ui::AlertView> homeScreenPrompt()
    {
        std::shared_ptr<ui::AlertView> alert;
        homeScreen().run([&] {
            alert = std::dynamic_pointer_cast<ui::AlertView>(ui::Application::shared().topPanel());
        });
        return alert;
    }
};

TEST_F(LockPageRoadTest, LockOnThePageAskOnTheHomeScreenUnlockAndOpen)
{
    launchSettings();
    device().bringToFront(apps::SettingsApp::bundleIdentifier);
    writeSettings({ { "UniversalPassword", "1234" }, { "SafetyWord", "secret" },
        { "FirstOpened", "yes" }, { "LockSelf", false } });

    auto page = openAndLoad();
    ASSERT_TRUE(page);
    ASSERT_TRUE(tile(page, "Camera")) << "the companion lists Camera";
    ASSERT_TRUE(tapTile("Camera"));
    answerSheet("Would you like to lock Camera?", "Lock");
    EXPECT_TRUE(tile(page, "Camera")->isLocked());

    leaveSettings();
    tapOnHomeScreen("Camera");
    auto prompt = homeScreenPrompt();
    ASSERT_TRUE(prompt) << "the locker asks for the password";
    EXPECT_EQ(prompt->title(), "Camera");
    EXPECT_NE(device().frontApplication(), camera);
    homeScreen().run([&] { prompt->clickButton(0); });
    runUntilIdle();
    ASSERT_FALSE(homeScreenPrompt()) << "Cancel closes the prompt";

    tapOnHomeScreen("Settings");
    ASSERT_EQ(device().frontApplication(), apps::SettingsApp::bundleIdentifier);
    page = openAndLoad();
    ASSERT_TRUE(page);
    EXPECT_TRUE(tile(page, "Camera")->isLocked());
    ASSERT_TRUE(tapTile("Camera"));
    answerSheet("Would you like to unlock Camera?", "Unlock");

    EXPECT_TRUE(lockEntries().empty());
    leaveSettings();
    tapOnHomeScreen("Camera");
    EXPECT_FALSE(homeScreenPrompt());
    EXPECT_EQ(device().frontApplication(), camera);
}

} // namespace
} // namespace panetest
