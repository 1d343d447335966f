#pragma once

// The Settings application ("com.apple.Preferences"): a window whose root
// controller is a navigation controller holding the application's own list
// (PrefsListController, titled "Settings"). Installed panes appear in that
// list and load their preference bundles from the registry the program
// gives, once per process; a relaunched process loads them afresh.
//
// The home button (ui::Driver::pressHome) makes the application resign
// active, then enter the background; pages that observe those notices hear
// them in that order.

#include "prefs/BundleRegistry.h"

#include <memory>

namespace device {
class Device;
class Process;
} // namespace device

namespace ui {
class NavigationController;
}

namespace apps {

class SettingsApp {
public:
    static constexpr const char* bundleIdentifier = "com.apple.Preferences";

    // Registers the application with the device; its processes open the
    // pages of the given bundles.
    static void install(device::Device& device, prefs::BundleRegistry bundles);

    // The classes the application's frameworks bring into its process: the
    // interface layer's, the list framework's, PrefsListController and
    // WallpaperAlbumController.
    static void loadClasses(device::Process& process);

    // The Settings navigation controller of the current process, or null
    // when the application's window is not up: what a preference bundle
    // reaches through prefs::SettingsNavigation, since the launch makes it
    // the root of the key window.
    static std::shared_ptr<ui::NavigationController> rootController();
};

} // namespace apps
