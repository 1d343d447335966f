#pragma once

// The phone's lock, as the sleep button and the lock screen's "Unlock" know it. Locking sends
// the application in front to the background (it resigns active first) and shows the lock
// screen (SBLockScreenViewController) in a window of the home screen above its others, the home
// screen in front. Unlocking takes it away, with the camera it may show, and brings back the
// application it covered through the home screen's road forward (`SBUIController
// activateApplication:`, as the app switcher does, so a locker has its say), else leaves the home
// screen. The home screen posts the phone's Darwin notifications as each happens:
// "com.apple.springboard.lockcomplete" once the screen is locked, and
// "com.apple.springboard.lockstate" at each lock and unlock. The lock lives in the home screen's
// process: a restart of the home screen ends it.

#include "foundation/Result.h"

#include <memory>
#include <string>

namespace device {
class Device;
}

namespace apps {

class SBLockScreenViewController;

class LockScreen {
public:
    // The level of the lock screen's window: above the home screen's, below alerts.
    static constexpr double windowLevel = 500;
    static constexpr const char* lockCompleteNotification = "com.apple.springboard.lockcomplete";
    static constexpr const char* lockStateNotification = "com.apple.springboard.lockstate";

    // Each fails, changing nothing, when the home screen is not installed or the phone is
    // already in the state asked for; the error says which.
    static foundation::Result<void> lock(device::Device& device);
    static foundation::Result<void> unlock(device::Device& device);
    static bool isLocked(device::Device& device);
    // The application the lock screen covers, which unlocking brings back: empty when the phone
    // is not locked or the home screen was in front (or the application has ended since).
    static std::string coveredApplication(device::Device& device);
    // The lock screen's page while locked, else null.
    static std::shared_ptr<SBLockScreenViewController> controller(device::Device& device);
};

} // namespace apps
