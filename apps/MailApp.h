#pragma once

// The Mail application ("com.apple.mobilemail"): a MailNavigationController with the inbox and
// "Compose", which presents the mail composer.

namespace device {
class Device;
}

namespace apps {

class MailApp {
public:
    static constexpr const char* bundleIdentifier = "com.apple.mobilemail";

    // Registers the application with the device.
    static void install(device::Device& device);
};

} // namespace apps
