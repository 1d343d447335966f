#pragma once

// Puts the edition of the pane that matches the device's system version on it (4.x the iOS 4
// edition, 5.x the iOS 5 edition, 6.x and later the iOS 6 pane): the bundle's files in the
// bundle's own folder, the "Kestrum Pro" entry, and the bundle in the registry the Settings
// application loads panes from. The entries of the other editions are taken away, so Settings
// lists "Kestrum Pro" once; every other file (the settings file, other bundle folders) stays.
//
//     prefs::BundleRegistry bundles;
//     kestrum::EditionInstaller::install(device, bundles);
//     apps::SettingsApp::install(device, std::move(bundles));

#include "foundation/Result.h"
#include "pane/PaneEdition.h"

namespace device {
class Device;
}

namespace prefs {
class BundleRegistry;
}

namespace kestrum {

class EditionInstaller {
public:
    // The edition the device's system version asks for.
    static PaneEdition::Kind editionFor(const device::Device& device);
    static foundation::Result<void> install(device::Device& device, prefs::BundleRegistry& bundles);
};

} // namespace kestrum
