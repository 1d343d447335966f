#pragma once

// One application installed on the device, as the installation list records it.

#include <string>

namespace apps {

struct InstalledApplication {
    std::string bundleIdentifier;
    std::string name; // shown under its icon
    // Device path of the application's folder ("/Applications/MobileSafari.app").
    std::string path;

    // The icon picture, kept in the application's folder.
    std::string iconPath() const { return path + "/Icon.png"; }
};

} // namespace apps
