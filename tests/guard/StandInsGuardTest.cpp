// The guard in the phone's Camera and in other makers' applications, each locked through the
// pane's lock page: PhotoShare's pickers and composer, the Albums application's fetch, and the
// camera's thumbnail and swipe.

#include "GuardRoadTest.h"
#include "apps/AlbumsApp.h"
#include "apps/CameraApp.h"
#include "apps/PLCameraImageWellView.h"
#include "apps/PLCameraPageController.h"
#include "apps/PhotoShareApp.h"
#include "ui/Image.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace guardtest {
namespace {

class StandInsGuardTest : public GuardRoadTest {
protected:
    // Locks the tiles in Settings, then starts the application and makes it current.
    device::Process& lockAndOpen(const std::vector<std::string>& tiles, const char* application,
        const foundation::Dictionary& extra = {})
    {
        toggleOnThePage(tiles);
        if (!extra.empty())
            writeSettings(extra);
        leavePane();
        device::Process& process = device().launch(application);
        device().bringToFront(application);
        runUntilIdle();
        m_app.emplace(process);
        return process;
    }

    std::shared_ptr<ui::ViewController> frontPresented()
    {
        auto window = application().keyWindow();
        return window && window->rootViewController()
            ? window->rootViewController()->presentedViewController()
            : nullptr;
    }

    void TearDown() override
    {
        m_app.reset();
        GuardRoadTest::TearDown();
    }

    std::optional<device::Process::Scope> m_app;
};

TEST_F(StandInsGuardTest, PhotoSharePickersAskAfterTheDelayForTheirOwnLock)
{
    struct Case {
        const char* tile;
        const char* button;
        const char* title; // nullptr: no prompt
    };
    const Case cases[] = {
        { "Photos", "Choose Photo", "To Access Photos" },
        { "Photos", "Take Photo", nullptr },
        { "Camera", "Take Photo", "To Access Camera" },
        { "Camera", "Choose Photo", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tile) + ", " + c.button);
        lockAndOpen({ c.tile }, apps::PhotoShareApp::bundleIdentifier);
        ASSERT_TRUE(driver().tapControl(c.button));
        ASSERT_TRUE(frontPresented()) << "the picker is presented at once";
        EXPECT_FALSE(guardPrompt());
        advance(kestrum::KestrumProPCDeleteAlert::showDelay);
        auto prompt = guardPrompt();
        EXPECT_EQ(prompt != nullptr, c.title != nullptr);
        if (prompt) {
            EXPECT_EQ(prompt->title(), c.title);
            ASSERT_TRUE(driver().tapControl("Cancel"));
            EXPECT_FALSE(frontPresented()) << "Cancel takes the picker away";
        }
        m_app.reset();
        device().terminate(apps::PhotoShareApp::bundleIdentifier);
        launchSettings();
        toggleOnThePage({ c.tile }, "Unlock");
        leavePane();
    }
}

TEST_F(StandInsGuardTest, ComposerAsksAndAWrongPasswordInButtonModeTakesItAway)
{
    lockAndOpen({ "Mail" }, apps::PhotoShareApp::bundleIdentifier, { { "LaunchButton", true } });
    ASSERT_TRUE(driver().tapControl("Send by Mail"));
    auto prompt = guardPrompt();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->title(), "To Access Email");
    ASSERT_TRUE(driver().typeText("4321"));
    ASSERT_TRUE(driver().tapControl("Enter"));
    EXPECT_FALSE(frontPresented());
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Wrong Password!");
    ASSERT_TRUE(driver().tapControl("Dismiss"));

    ASSERT_TRUE(driver().tapControl("Send by Mail"));
    ASSERT_TRUE(driver().typeText("1234"));
    ASSERT_TRUE(driver().tapControl("Enter"));
    EXPECT_TRUE(frontPresented()) << "the right password leaves the composer";
    EXPECT_FALSE(topAlert());
}

TEST_F(StandInsGuardTest, AlbumFetchAsksAndARefusalDismissesWhatTheWindowPresents)
{
    lockAndOpen({ "Photos" }, apps::AlbumsApp::bundleIdentifier);
    ASSERT_TRUE(driver().tapControl("Open Album"));
    auto prompt = guardPrompt();
    ASSERT_TRUE(prompt) << "the album's fetch asks";
    EXPECT_TRUE(prompt->shouldKillTopApp());
    ASSERT_TRUE(frontPresented());
    ASSERT_TRUE(driver().tapControl("Cancel"));
    EXPECT_FALSE(frontPresented());
    advance(0.2);
    EXPECT_NE(std::find(device().logLines().begin(), device().logLines().end(), "Kestrum Pro :-)"),
        device().logLines().end());
}

TEST_F(StandInsGuardTest, CameraThumbnailShowsTheIconAndTheSwipeIsOff)
{
    lockAndOpen({ "Photos" }, apps::CameraApp::bundleIdentifier);
    auto page = std::dynamic_pointer_cast<apps::PLCameraPageController>(
        application().keyWindow()->rootViewController());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isKindOfClass("PLPhoneCameraPageController"));
    EXPECT_FALSE(page->isSwipeToCameraRollEnabled());
    ASSERT_TRUE(driver().tapControl("Take Photo"));
    auto thumbnail = page->imageWell()->thumbnailImage();
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(
        thumbnail->path(), std::string(kestrum::paths::paneBundle) + "/KestrumProSettingsIcon.png");

    // Opening the album asks; Cancel takes the album away.
    page->presentCameraAlbum();
    auto prompt = guardPrompt();
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->insideCameraApp());
    ASSERT_TRUE(driver().tapControl("Cancel"));
    EXPECT_FALSE(page->presentedViewController());
}

TEST_F(StandInsGuardTest, DelayLockRightPasswordBringsTheSwipeBackAtTheNextResume)
{
    lockAndOpen({ "Photos" }, apps::CameraApp::bundleIdentifier, { { "DelayLock", true } });
    auto page = std::dynamic_pointer_cast<apps::PLCameraPageController>(
        application().keyWindow()->rootViewController());
    ASSERT_TRUE(page);
    page->presentCameraAlbum();
    ASSERT_TRUE(guardPrompt());
    ASSERT_TRUE(driver().typeText("1234"));
    EXPECT_FALSE(guardPrompt());
    EXPECT_TRUE(page->presentedViewController()) << "the right password leaves the album";
    page->dismissCameraAlbum(false, false);
    page->applicationDidResume();
    EXPECT_TRUE(page->isSwipeToCameraRollEnabled());
    page->presentCameraAlbum();
    EXPECT_FALSE(guardPrompt()) << "the delay flag quiets the guard";
}

} // namespace
} // namespace guardtest
