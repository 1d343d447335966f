/*
 * Locks and unlocks the phone through apps::LockScreen and plays a press of the sleep/wake button.
 * One function serves both directions, and the button step asks whether the phone is locked to
 * choose between locking it and going back to the lock screen. After a change the device runs
 * until idle before the step reports success.
 */
#include "sim/steps/SleepButtonSteps.h"

#include "apps/HomeButton.h"
#include "apps/LockScreen.h"
#include "device/Device.h"
#include "sim/steps/Step.h"
#include "sim/steps/StepContext.h"

namespace sim {

namespace {

StepResult lockOrUnlock(StepContext& context, const Step&, bool lock)
{
    device::Device& device = context.device();
    auto changed = lock ? apps::LockScreen::lock(device) : apps::LockScreen::unlock(device);
    // A refused change fails the step with the lock screen's own message and skips the run below.
    if (!changed)
        return StepResult::failed(changed.error().message);
    device.runUntilIdle();
    return StepResult::done();
}

// The sleep/wake button as a finger presses it: an unlocked phone locks; a locked one goes dark
// and wakes again on its lock screen, the camera it showed gone.
StepResult sleepWake(StepContext& context, const Step& step)
{
    device::Device& device = context.device();
    if (!apps::LockScreen::isLocked(device))
        return lockOrUnlock(context, step, true);
    apps::HomeButton::backToLockScreen(device);
    device.runUntilIdle();
    return StepResult::done();
}

} // namespace

std::vector<StepEntry> SleepButtonSteps::entries()
{
    // Called with a context and a step, this runs lockOrUnlock(context, step, true); the entries
    // lock and lock-screen share it.
    constexpr auto lock = withArguments<lockOrUnlock, true>;
    constexpr auto unlock = withArguments<lockOrUnlock, false>;
    return {
        { { "lock" },
            "The sleep button: the application in front goes to the background and the phone's "
            "own lock screen, with its \"Camera\" button, covers the home screen.",
            lock },
        { { "unlock" },
            "Unlocks the phone: the lock screen (and its camera) goes and the application it "
            "covered comes back to the front, active.",
            unlock },
        { { "sleep-wake" },
            "A press of the sleep/wake button: an unlocked phone locks (as lock); a locked one "
            "goes dark and wakes again on its lock screen, the camera it showed gone.",
            sleepWake },
        { { "lock-screen" }, "Another name for lock.", lock },
        { { "unlock-screen" }, "Another name for unlock.", unlock },
    };
}

} // namespace sim
