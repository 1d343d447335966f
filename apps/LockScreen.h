#pragma once

// Locking and unlocking the phone. Locking sends the application in front to the background and
// shows the lock screen (SBLockScreenViewController) in a window of the home screen above its
// others, the home screen in front; unlocking takes it away (with the camera it may show) and
// brings back the application that was in front, else leaves the home screen.

#include <memory>

namespace device {
class Device;
}

namespace apps {

class SBLockScreenViewController;

class LockScreen {
public:
    // The level of the lock screen's window: above the home screen's, below alerts.
    static constexpr double windowLevel = 500;

    // Both answer false, changing nothing, when the home screen is not installed.
    static bool lock(device::Device& device);
    static bool unlock(device::Device& device);
    static bool isLocked(device::Device& device);
    // The lock screen's page while locked, else null.
    static std::shared_ptr<SBLockScreenViewController> controller(device::Device& device);
};

} // namespace apps
