#include "apps/LockScreen.h"
#include "apps/SBAppSwitcherController.h"
#include "device/Device.h"
#include "device/Process.h"
#include "sim/DeviceSession.h"
#include "sim/ScenarioRunner.h"
#include "sim/ScriptedPhoneTest.h"
#include "ui/Application.h"

#include <gtest/gtest.h>
#include <sstream>

// With the phone's own lock screen up, no step reaches an application: the step fails saying
// the screen is locked, and the device is as it was.

namespace sim {
namespace {

struct LockedCase {
    const char* step;
    const char* reason; // in the failure
};

void PrintTo(const LockedCase& c, std::ostream* out)
{
    *out << c.step;
}

// What a step could change on a locked phone.
struct PhoneState {
    std::string front;
    std::vector<std::string> running;
    bool notesActive { false };
    bool switcherShown { false };

    bool operator==(const PhoneState&) const = default;
};

void PrintTo(const PhoneState& state, std::ostream* out)
{
    *out << "front " << state.front << ", " << state.running.size() << " running, Notes "
         << (state.notesActive ? "active" : "not active") << ", switcher "
         << (state.switcherShown ? "shown" : "hidden");
}

class LockedPhoneTest : public ScriptedPhoneTest<LockedCase> {
protected:
    ScenarioRunner::Outcome play(const std::string& text) { return playLines(text); }

    PhoneState state()
    {
        PhoneState state;
        state.front = device().frontApplication();
        for (device::Process* process : device().processes())
            state.running.push_back(process->bundleIdentifier());
        if (device::Process* notes = device().process("com.apple.mobilenotes"))
            notes->run([&] {
                state.notesActive
                    = ui::Application::shared().state() == ui::Application::State::Active;
            });
        if (device::Process* home = device().process(device::Device::homeScreenIdentifier))
            home->run([&] {
                state.switcherShown = apps::SBAppSwitcherController::sharedInstance().isShown();
            });
        return state;
    }

    std::string err() const { return m_err.str(); }
};

TEST_P(LockedPhoneTest, NothingStartsFromALockedPhone)
{
    ASSERT_EQ(play("launch com.apple.mobilenotes\nlock\n"), ScenarioRunner::Outcome::Passed)
        << err();
    const PhoneState before = state();
    ASSERT_EQ(before.front, device::Device::homeScreenIdentifier);

    EXPECT_EQ(play(std::string(GetParam().step) + "\n"), ScenarioRunner::Outcome::Failed);
    EXPECT_NE(err().find(GetParam().reason), std::string::npos) << err();
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(apps::LockScreen::isLocked(device()));

    // Unlocked, the same phone starts applications again.
    ASSERT_EQ(play("unlock\nlaunch com.apple.Preferences\nexpect front com.apple.Preferences\n"),
        ScenarioRunner::Outcome::Passed)
        << err();
}

constexpr const char* locked = "cannot reach an application: the screen is locked";

INSTANTIATE_TEST_SUITE_P(EntryPoints, LockedPhoneTest,
    ::testing::Values(LockedCase { "launch com.apple.Preferences", locked },
        LockedCase { "launch com.apple.mobilenotes", locked },
        LockedCase { "launch com.apple.springboard", locked },
        LockedCase { "tap-icon Settings", locked }, LockedCase { "switcher", locked },
        // Where the Settings icon lies, the lock screen takes the touch.
        LockedCase { "tap-at 50 236", "nothing takes the touch" }));

} // namespace
} // namespace sim
