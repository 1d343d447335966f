#pragma once

// The home button of the device. A press sends the application in front to the background
// and brings the home screen forward (starting it when it is not running); on the home screen
// itself it closes the open folder or the app switcher, else shows the first page. A double
// press brings the home screen forward with the app switcher shown. While the lock screen is up
// it takes both (they only wake the screen), so nothing under it moves; a press there takes away
// the camera the lock screen shows, back to the lock screen itself.

namespace device {
class Device;
}

namespace apps {

class HomeButton {
public:
    static void press(device::Device& device);
    static void doublePress(device::Device& device);
    // What a press does on a locked phone: the camera the lock screen shows goes (asked of the
    // lock screen as a suspension, so whoever guards the camera has its say), else nothing.
    static void backToLockScreen(device::Device& device);
};

} // namespace apps
