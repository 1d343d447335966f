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
#include "pane/model/PaneEdition.h"

#include <optional>

namespace device {
class Device;
class FileSystem;
} // namespace device

namespace prefs {
class BundleRegistry;
}

namespace kestrum {

class EditionInstaller {
public:
    // The edition the device's system version asks for.
    static PaneEdition::Kind editionFor(const device::Device& device);
    static foundation::Result<void> install(device::Device& device, prefs::BundleRegistry& bundles);

    // The edition whose Settings entry is on the device; nothing when the product is not there.
    static std::optional<PaneEdition::Kind> installedEdition(const device::FileSystem& fileSystem);

    // Makes the device carry the edition its system version asks for instead of the one it
    // carries, as the package of that version would leave it: the other editions' bundle folders
    // and entries are taken away, and so are the guard library's files when the new edition is an
    // earlier one (only the iOS 6 package has the guard). Every other file stays: the settings
    // file, the enable flag, pictures. The Settings application finds the bundle in a registry
    // that carries every edition (addAllBundles).
    static foundation::Result<void> replace(device::Device& device);

    // Every edition's bundle: a program that may play a phone of any version carries them all,
    // and the entry on the device decides which one the Settings application loads.
    static void addAllBundles(prefs::BundleRegistry& bundles);
};

} // namespace kestrum
