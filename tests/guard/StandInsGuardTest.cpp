// The guard in the phone's Camera and in other makers' applications, each locked through the
// pane's lock page: PhotoShare's pickers and composer, the Albums application's fetch, and the
// camera's thumbnail and swipe.

#include "GuardRoadTest.h"
#include "apps/AlbumsApp.h"
#include "apps/ButtonPageController.h"
#include "apps/CameraApp.h"
#include "apps/PLCameraImageWellView.h"
#include "apps/PLCameraPageController.h"
#include "apps/PhotoShareApp.h"
#include "gfx/Surface.h"
#include "ui/DeviceInfo.h"
#include "ui/Image.h"
#include "ui/Renderer.h"
#include "ui/ScreenCoverage.h"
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
        // The order matters: the tiles are locked and the extra settings written before the
        // application is launched, so its start-up already finds them in the file. The scope is
        // entered last, when the process is in front and has settled.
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
        // Null stands for no key window, no root controller or nothing presented, so a check that
        // the front is empty passes in all three cases.
        auto window = application().keyWindow();
        return window && window->rootViewController()
            ? window->rootViewController()->presentedViewController()
            : nullptr;
    }

    void TearDown() override
    {
        // The scope refers to a process of the device, so it has to end before the base class
        // takes its own things down.
        m_app.reset();
        GuardRoadTest::TearDown();
    }

    // A picture in the Camera Roll, taken with the phone's camera before anything is locked.
    void takePhoto()
    {
        device::Process& camera = device().launch(apps::CameraApp::bundleIdentifier);
        device().bringToFront(apps::CameraApp::bundleIdentifier);
        runUntilIdle();
        {
            // The scope sits in its own block so that the camera's process is no longer the
            // current one when it is terminated below.
            device::Process::Scope inCamera(camera);
            ASSERT_TRUE(driver().tapControl("Take Photo"));
        }
        device().terminate(apps::CameraApp::bundleIdentifier);
    }

    // How many points of the screen outside the top prompt's box are not black (every other
    // point of a 2-point grid).
    int pointsShownAroundThePrompt()
    {
        auto prompt = guardPrompt();
        if (!prompt)
            return -1;
        return ui::ScreenCoverage::around(application(), prompt->frame()).points;
    }

    // Optional, so that a test can leave the application in the middle and enter another one. It
    // has to be reset before the process is terminated or Settings is used again.
    std::optional<device::Process::Scope> m_app;
};

TEST_F(StandInsGuardTest, PhotoSharePickersAskAfterTheDelayForTheirOwnLock)
{
    struct Case {
        const char* tile;
        const char* button;
        const char* title; // nullptr: no prompt
    };
    // Each lock is tried with its own picker and with the other one. For example, with Photos
    // locked "Choose Photo" asks, while "Take Photo" must still show no prompt after the full
    // delay.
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
        // The picker is up but the prompt is not: it comes only after showDelay has passed, which
        // the test's clock is moved on by next.
        EXPECT_FALSE(guardPrompt());
        advance(kestrum::KestrumProPCDeleteAlert::showDelay);
        auto prompt = guardPrompt();
        EXPECT_EQ(prompt != nullptr, c.title != nullptr);
        if (prompt) {
            EXPECT_EQ(prompt->title(), c.title);
            ASSERT_TRUE(driver().tapControl("Cancel"));
            EXPECT_FALSE(frontPresented()) << "Cancel takes the picker away";
        }
        // Leaves the scope, ends the process and unlocks the tile again, so that the next row
        // starts with nothing locked and a freshly started application.
        m_app.reset();
        device().terminate(apps::PhotoShareApp::bundleIdentifier);
        launchSettings();
        toggleOnThePage({ c.tile }, "Unlock");
        leavePane();
    }
}

TEST_F(StandInsGuardTest, ComposerAsksAndAWrongPasswordInButtonModeTakesItAway)
{
    // LaunchButton makes the prompt wait for "Enter" before it judges the password. In the other
    // tests typing the right password closes the prompt without a button.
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
    // The alert has to be gone before the composer is asked for again, and the last check relies
    // on it: an alert seen there would then come from the second, correct try.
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
    // The log line is not expected at once after the refusal, so the clock is moved on a little
    // before it is looked for.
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
    // A picture was just taken, yet the thumbnail must be the pane's icon and not that picture,
    // since Photos is locked.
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
    // The right password alone is not checked to bring the swipe back. The album is closed and the
    // application resumed first, because that is when the swipe is expected to follow the delay
    // flag.
    page->dismissCameraAlbum(false, false);
    page->applicationDidResume();
    EXPECT_TRUE(page->isSwipeToCameraRollEnabled());
    page->presentCameraAlbum();
    EXPECT_FALSE(guardPrompt()) << "the delay flag quiets the guard";
}

// Where photos are reached while Photos is locked, the prompt leaves nothing of the screen
// visible: no navigation bar, no first row of thumbnails.
TEST_F(StandInsGuardTest, APromptLeavesNothingOfTheScreenVisible)
{
    // Taken before anything is locked, so the album has a thumbnail that could show beside the
    // prompt. With an empty Camera Roll the check would prove less.
    takePhoto();
    struct Case {
        const char* application;
        const char* open;
    };
    const Case cases[] = {
        { apps::PhotoShareApp::bundleIdentifier, "Choose Photo" },
        { apps::AlbumsApp::bundleIdentifier, "Open Album" },
        { apps::CameraApp::bundleIdentifier, "Camera Roll" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.application);
        lockAndOpen({ "Photos" }, c.application);
        ASSERT_TRUE(driver().tapControl(c.open));
        // Only PhotoShare's picker needs this wait. The Albums application and the camera ask as
        // soon as the album opens, and the wait does them no harm.
        advance(kestrum::KestrumProPCDeleteAlert::showDelay);
        ASSERT_TRUE(guardPrompt());
        EXPECT_EQ(pointsShownAroundThePrompt(), 0);
        ASSERT_TRUE(driver().tapControl("Cancel"));
        m_app.reset();
        device().terminate(c.application);
        launchSettings();
        toggleOnThePage({ "Photos" }, "Unlock");
        leavePane();
    }
}

// Between the picker coming up and its prompt, a second tap chooses nothing; once the prompt is
// answered the picker works again, or is gone after Cancel.
TEST_F(StandInsGuardTest, APickerTakesNoTouchesUntilItsPromptIsAnswered)
{
    takePhoto();
    const std::string photo = "IMG_0001.PNG";
    lockAndOpen({ "Photos" }, apps::PhotoShareApp::bundleIdentifier);
    auto page = std::dynamic_pointer_cast<apps::ButtonPageController>(
        application().keyWindow()->rootViewController());
    ASSERT_TRUE(page);

    ASSERT_TRUE(driver().tapControl("Choose Photo"));
    ASSERT_TRUE(frontPresented());
    // tapControl() returning false is the expected result here: the picker is already presented,
    // but its photo must not be reachable yet.
    EXPECT_FALSE(driver().tapControl(photo)) << "the photo cannot be reached by name";
    EXPECT_FALSE(driver().tapPoint({ 40, 110 })) << "nor by a finger on its cell";
    advance(kestrum::KestrumProPCDeleteAlert::showDelay / 2);
    EXPECT_FALSE(driver().tapControl(photo)) << "still before the prompt";
    // The two halves add up to the whole showDelay, so the prompt is due exactly now and the check
    // before it fell in the middle of the wait.
    advance(kestrum::KestrumProPCDeleteAlert::showDelay / 2);
    ASSERT_TRUE(guardPrompt());
    ASSERT_TRUE(driver().tapControl("Cancel"));
    EXPECT_FALSE(frontPresented()) << "Cancel takes the picker away";
    EXPECT_EQ(page->picturePath(), "") << "nothing was chosen";

    // The second round shows that the block starts anew with each picker and is lifted by the
    // right password. Choosing the photo then closes the picker and hands its path to the page.
    ASSERT_TRUE(driver().tapControl("Choose Photo"));
    EXPECT_FALSE(driver().tapControl(photo));
    advance(kestrum::KestrumProPCDeleteAlert::showDelay);
    ASSERT_TRUE(driver().typeText("1234"));
    EXPECT_FALSE(guardPrompt());
    ASSERT_TRUE(driver().tapControl(photo)) << "the answered picker takes touches again";
    EXPECT_FALSE(frontPresented());
    EXPECT_NE(page->picturePath().find(photo), std::string::npos);
}

} // namespace
} // namespace guardtest
