#pragma once

// An application brought forward from outside the home screen's own icons: another application
// opening a URL, a search result, a tapped notification banner. As on the phone, each goes
// through the home screen's activation: the application in front leaves as with the home
// button, the home screen comes forward and is sent `SBUIController activateApplication:`, so
// whatever replaced that method (a locker) has its say exactly as for a tap on the icon.

#include <string>

namespace device {
class Device;
}

namespace apps {

class ForeignActivation {
public:
    // Fails (false, changing nothing) when the home screen is not running.
    static bool activate(device::Device& device, const std::string& bundleIdentifier);
};

} // namespace apps
