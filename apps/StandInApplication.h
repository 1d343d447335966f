#pragma once

// A bare stand-in for an installed application that has no stand-in of its own: a window with
// the application's name, and for the picture applications the buttons their owners use
// ("Take Photo", "Choose Photo", "Send by Mail" in PhotoShare; "Open Album" in Albums), which
// do nothing yet.

#include <string>
#include <vector>

namespace device {
class Device;
}

namespace apps {

struct InstalledApplication;

class StandInApplication {
public:
    // Registers the application with the device unless something is registered under its
    // bundle identifier already (the Settings application, for one).
    static void install(device::Device& device, const InstalledApplication& application);

    // The buttons the stand-in of that application shows, top to bottom.
    static std::vector<std::string> buttonTitles(const std::string& bundleIdentifier);
};

} // namespace apps
