#include "apps/ApplicationInstaller.h"

#include "apps/HomeScreenArtwork.h"
#include "apps/HomeScreenLayout.h"
#include "apps/InstalledApplications.h"
#include "apps/SBIconController.h"
#include "apps/StandInApplication.h"
#include "device/Device.h"
#include "device/Process.h"

#include <algorithm>
#include <cctype>

namespace apps {

namespace {

constexpr const char* thirdPartyFolder = "/var/mobile/Applications";

bool isBundleIdentifier(std::string_view text)
{
    // The identifier becomes a folder name, so a slash, an empty text or a leading dot, as in
    // "..", is refused. The characters are taken as unsigned because isalnum is undefined for
    // negative values.
    return !text.empty() && text.front() != '.'
        && std::all_of(text.begin(), text.end(),
            [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-' || c == '_'; });
}

// The name as one file name: no separators, no leading dot.
std::string bundleFileName(std::string_view name)
{
    std::string result;
    // "a/b" becomes "a_b.app", ".x" becomes "_.x.app" and an empty name "_.app".
    for (char c : name)
        result += (c == '/' || c == '\\') ? '_' : c;
    if (result.empty() || result.front() == '.')
        result.insert(result.begin(), '_');
    return result + ".app";
}

} // namespace

foundation::Result<void> ApplicationInstaller::writeBundle(
    device::Device& device, const InstalledApplication& application, const IconLook& look)
{
    device::FileSystem& fileSystem = device.fileSystem();
    // The folder must exist before the icon can be written into it.
    if (!fileSystem.createDirectories(application.path))
        return foundation::Error { "cannot make " + application.path };
    auto png = HomeScreenArtwork::applicationIcon(look).pngBytes();
    if (!png || !fileSystem.writeFileAtomically(application.iconPath(), *png))
        return foundation::Error { "cannot write " + application.iconPath() };
    return {};
}

foundation::Result<void> ApplicationInstaller::install(device::Device& device,
    const InstalledApplication& application, const IconLook& look, const std::string& folder)
{
    // Both files are read before the first write, so an unreadable one ends the install with the
    // device unchanged.
    auto list = InstalledApplications::read(device.fileSystem());
    if (!list)
        return list.error();
    auto layout = HomeScreenLayout::read(device.fileSystem());
    if (!layout)
        return layout.error();
    if (auto written = writeBundle(device, application, look); !written)
        return written;
    list->add(application);
    if (auto written = list->write(device.fileSystem()); !written)
        return written;
    // When the icon already has a place, the folder argument is ignored and the layout file is not
    // written.
    if (!layout->contains(application.bundleIdentifier)) {
        layout->add(application.bundleIdentifier, folder);
        if (auto written = layout->write(device.fileSystem()); !written)
            return written;
    }
    StandInApplication::install(device, application);
    relayoutHomeScreen(device);
    return {};
}

foundation::Result<void> ApplicationInstaller::installThirdParty(device::Device& device,
    const std::string& bundleIdentifier, const std::string& name, const std::string& folder)
{
    if (!isBundleIdentifier(bundleIdentifier))
        return foundation::Error { "'" + bundleIdentifier + "' is no bundle identifier" };
    // Each identifier gets its own container, as in /var/mobile/Applications/com.a.b/Name.app, so
    // two applications of the same name don't collide.
    InstalledApplication application { bundleIdentifier, name,
        std::string(thirdPartyFolder) + "/" + bundleIdentifier + "/" + bundleFileName(name), {} };
    return install(device, application, HomeScreenArtwork::lookFor(bundleIdentifier, name), folder);
}

foundation::Result<void> ApplicationInstaller::uninstall(
    device::Device& device, std::string_view bundleIdentifier)
{
    auto list = InstalledApplications::read(device.fileSystem());
    if (!list)
        return list.error();
    // This points into the list, so what is needed from the record is taken before list->remove.
    const InstalledApplication* application = list->find(bundleIdentifier);
    if (!application)
        return foundation::Error { std::string(bundleIdentifier) + " is not installed" };
    auto layout = HomeScreenLayout::read(device.fileSystem());
    if (!layout)
        return layout.error();

    // The process ends before its files go.
    device.terminate(bundleIdentifier);
    // A third-party application's container folder goes with it.
    std::string folder = application->path;
    // With the slash in the prefix, a sibling folder whose name merely begins alike does not
    // match. /var/mobile/Applications/com.a.b/Name.app is cut to /var/mobile/Applications/com.a.b;
    // a path elsewhere is removed as it stands.
    if (folder.starts_with(std::string(thirdPartyFolder) + "/"))
        folder.resize(folder.rfind('/'));
    device.fileSystem().removeTree(folder);
    list->remove(bundleIdentifier);
    if (auto written = list->write(device.fileSystem()); !written)
        return written;
    layout->remove(bundleIdentifier);
    if (auto written = layout->write(device.fileSystem()); !written)
        return written;
    relayoutHomeScreen(device);
    return {};
}

void ApplicationInstaller::relayoutHomeScreen(device::Device& device)
{
    // The controller is looked up inside run, so the call is made in the home screen's process and
    // not in the caller's.
    if (device::Process* homeScreen = device.process(device::Device::homeScreenIdentifier))
        homeScreen->run([] { SBIconController::shared().relayout(); });
}

} // namespace apps
