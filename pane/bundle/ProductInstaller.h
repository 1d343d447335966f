#pragma once

// Puts the product on a device, as its package would: the pane bundle's files (from the copy
// compiled into the program) in the bundle's folder, the "Kestrum Pro" entry in the Settings
// application's list, the guard library's file and filter (KestrumProPCMInstaller), and the
// bundle in the registry the Settings application loads panes from.
// Install before the Settings application is installed with that registry.
//
//     prefs::BundleRegistry bundles;
//     kestrum::ProductInstaller::install(device, bundles);
//     apps::SettingsApp::install(device, std::move(bundles));

#include "foundation/Result.h"

namespace device {
class Device;
}

namespace prefs {
class BundleRegistry;
}

namespace kestrum {

class ProductInstaller {
public:
    // Files already there are replaced; the first file that cannot be written ends the
    // install with an error naming it, and the registry is then left as it was.
    static foundation::Result<void> install(device::Device& device, prefs::BundleRegistry& bundles);
};

} // namespace kestrum
