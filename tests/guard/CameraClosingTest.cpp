// Locking or unlocking Photos in the pane closes the Camera application through the home
// screen's guard; Camera or Mail alone do not, and a change of the delay flag does.

#include "GuardRoadTest.h"
#include "contracts/Notifications.h"
#include "guard/KestrumProAppDelegatePCM.h"

namespace guardtest {
namespace {

class CameraClosingTest : public GuardRoadTest {
protected:
    static constexpr const char* springBoard = "com.apple.springboard";
    static constexpr const char* camera = "com.apple.camera";

    void SetUp() override
    {
        GuardRoadTest::SetUp();
        device().launch(springBoard);
        runUntilIdle();
    }

    bool cameraRuns() { return device().process(camera) != nullptr; }
    void startCamera()
    {
        device().launch(camera);
        runUntilIdle();
    }
};

TEST_F(CameraClosingTest, PhotosLockChangesCloseTheCamera)
{
    struct Step {
        std::vector<std::string> tiles;
        const char* answer;
        bool cameraStays;
    };
    const Step steps[] = {
        { { "Camera" }, "Lock", true },
        { { "Mail" }, "Lock", true },
        { { "Photos" }, "Lock", false },
        { { "Camera", "Mail" }, "Unlock", true },
        { { "Photos" }, "Unlock", false },
    };
    for (const Step& step : steps) {
        startCamera();
        toggleOnThePage(step.tiles, step.answer);
        leavePane();
        SCOPED_TRACE(step.tiles.front() + " " + step.answer);
        EXPECT_EQ(cameraRuns(), step.cameraStays);
    }
}

TEST_F(CameraClosingTest, DelayFlagChangeClosesTheCamera)
{
    startCamera();
    launchSettings();
    writeSettings({ { "DelayLock", true } });
    kestrum::KestrumProAppDelegatePCM::setDontShowPass(true);
    runUntilIdle();
    EXPECT_FALSE(cameraRuns());

    // The same value again is no change.
    startCamera();
    kestrum::KestrumProAppDelegatePCM::setDontShowPass(true);
    runUntilIdle();
    EXPECT_TRUE(cameraRuns());
}

} // namespace
} // namespace guardtest
