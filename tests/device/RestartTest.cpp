#include "device/Device.h"
#include "device/Process.h"
#include "support/DeviceFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using device::Process;

constexpr const char* homeScreen = device::Device::homeScreenIdentifier;
constexpr const char* settings = "com.apple.Preferences";
constexpr const char* camera = "com.apple.camera";
constexpr const char* mail = "com.apple.mobilemail";

struct Case {
    std::string name;
    std::vector<std::string> registered; // the others start bare
    std::string restarted;
    std::vector<std::string> runningAfter; // in launch order
    std::map<std::string, int> launchesAfter;
    // A process that starts again does not come forward by itself (the home screen's launch
    // brings it forward when nothing is).
    std::string frontAfter;
};

class RestartTest : public testsupport::DeviceTest, public testing::WithParamInterface<Case> { };

// The home screen, Settings and the camera are running, Settings in front, when the case
// restarts one application.
TEST_P(RestartTest, EndsAndStartsTheApplicationAgain)
{
    const Case& c = GetParam();
    std::map<std::string, int> launches;
    for (const std::string& identifier : c.registered)
        device().registerApplication(
            identifier, [&launches, identifier](Process&) { ++launches[identifier]; });
    for (const char* identifier : { homeScreen, settings, camera })
        device().launch(identifier);
    ASSERT_TRUE(device().bringToFront(settings));

    device().restart(c.restarted);

    std::vector<std::string> running;
    for (Process* process : device().processes())
        running.emplace_back(process->bundleIdentifier());
    EXPECT_EQ(running, c.runningAfter);
    EXPECT_EQ(launches, c.launchesAfter);
    EXPECT_EQ(device().frontApplication(), c.frontAfter);
}

INSTANTIATE_TEST_SUITE_P(Applications, RestartTest,
    testing::Values(
        // Every application runs under the home screen: they all end with it.
        Case { "HomeScreenEndsEveryApplication", { homeScreen, settings }, homeScreen,
            { homeScreen }, { { homeScreen, 2 }, { settings, 1 } }, "" },
        Case { "HomeScreenNotInstalledStillEndsEveryApplication", { settings }, homeScreen, {},
            { { settings, 1 } }, "" },
        Case { "ApplicationStartsAgainAlone", { homeScreen, settings }, settings,
            { homeScreen, camera, settings }, { { homeScreen, 1 }, { settings, 2 } }, homeScreen },
        Case { "UnregisteredApplicationOnlyEnds", { homeScreen, settings }, camera,
            { homeScreen, settings }, { { homeScreen, 1 }, { settings, 1 } }, settings },
        Case { "ApplicationNotRunningStarts", { homeScreen, settings, mail }, mail,
            { homeScreen, settings, camera, mail },
            { { homeScreen, 1 }, { settings, 1 }, { mail, 1 } }, settings }),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The reset asks from inside the process that ends: the restart finishes, and the process's
// objects go once its code returns.
TEST_F(RestartTest, TheAskingProcessEndsOnceItsCodeReturns)
{
    int homeScreenLaunches = 0;
    device().registerApplication(homeScreen, [&](Process&) { ++homeScreenLaunches; });
    Process& asking = device().launch(settings);
    bool stillRunning = false;
    asking.run([&] {
        device().restart(homeScreen);
        stillRunning = Process::current().bundleIdentifier() == settings;
    });
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(device().process(settings), nullptr);
    EXPECT_EQ(homeScreenLaunches, 1);
}

} // namespace
