/*
 * Writes the starting contents of a device from the built-in home screen data: application
 * bundles, installation list, layout and wallpaper, in that order. The first failure it tests for
 * ends the work and is returned, with what was already written left in place.
 */
#include "apps/NewPhone.h"

#include "apps/ApplicationInstaller.h"
#include "apps/HomeScreenArtwork.h"
#include "apps/HomeScreenData.h"
#include "apps/InstalledApplications.h"
#include "device/Device.h"

namespace apps {

foundation::Result<void> NewPhone::prepare(device::Device& device)
{
    const HomeScreenData& data = HomeScreenData::builtIn();
    InstalledApplications list;
    for (const HomeScreenData::Application& application : data.applications) {
        if (auto written
            = ApplicationInstaller::writeBundle(device, application.installed, application.look);
            !written)
            return written;
        // Added only once its bundle is written, so the list names no application whose bundle
        // failed.
        list.add(application.installed);
    }
    if (auto written = list.write(device.fileSystem()); !written)
        return written;
    if (auto written = data.layout.write(device.fileSystem()); !written)
        return written;

    device::FileSystem& fileSystem = device.fileSystem();
    std::string folder = data.wallpaperPath.substr(0, data.wallpaperPath.rfind('/'));
    fileSystem.createDirectories(folder);
    const device::DeviceConfig& config = device.config();
    // Drawn at the configured screen size, so it needs no scaling to fill the screen.
    auto png
        = HomeScreenArtwork::wallpaper({ double(config.screenWidth), double(config.screenHeight) })
              .pngBytes();
    if (!png || !fileSystem.writeFileAtomically(data.wallpaperPath, *png))
        return foundation::Error { "cannot write " + data.wallpaperPath };
    return {};
}

} // namespace apps
