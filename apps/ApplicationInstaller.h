#pragma once

// Installs and uninstalls applications on the device as the phone's installer does: the
// application's folder with its icon picture, its record in the installation list, its place
// on the home screen, and a stand-in to run. A running home screen lays its icons out again.

#include "apps/IconLook.h"
#include "apps/InstalledApplication.h"
#include "foundation/Result.h"

#include <string>
#include <string_view>

namespace device {
class Device;
}

namespace apps {

class ApplicationInstaller {
public:
    // Installs (or installs again) the application, placed at the end of the named folder
    // (made when missing) or of the last page; an application already placed keeps its place.
    static foundation::Result<void> install(device::Device& device,
        const InstalledApplication& application, const IconLook& look,
        const std::string& folder = {});
    // Installs an application given by bundle identifier and name, as a third-party
    // application under /var/mobile/Applications with a look of its own. A bundle identifier
    // that is not made of letters, digits, dots, dashes and underscores is refused.
    static foundation::Result<void> installThirdParty(device::Device& device,
        const std::string& bundleIdentifier, const std::string& name,
        const std::string& folder = {});
    // Ends the application, removes its folder, its record and its icon. Not installed: an
    // error.
    static foundation::Result<void> uninstall(
        device::Device& device, std::string_view bundleIdentifier);

    // Writes the application's folder and its icon picture.
    static foundation::Result<void> writeBundle(
        device::Device& device, const InstalledApplication& application, const IconLook& look);

    // Lays the running home screen out again (nothing when it is not running).
    static void relayoutHomeScreen(device::Device& device);
};

} // namespace apps
