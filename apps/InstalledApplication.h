#pragma once

// One application installed on the device, as the installation list records it.

#include <string>
#include <vector>

namespace apps {

struct InstalledApplication {
    std::string bundleIdentifier;
    std::string name; // shown under its icon
    // Device path of the application's folder ("/Applications/MobileSafari.app").
    std::string path;
    // What the device must have for the application to be shown ("telephony": an iPhone).
    std::vector<std::string> requiredCapabilities;

    // The icon picture, kept in the application's folder.
    std::string iconPath() const { return path + "/Icon.png"; }
};

} // namespace apps
