#include "editions/EditionInstaller.h"

#include "apps/BundleInstaller.h"
#include "device/Device.h"
#include "device/FileSystem.h"
#include "editions/EditionBundle.h"
#include "editions/EditionResources.h"
#include "pane/ProductInstaller.h"
#include "prefs/BundleRegistry.h"

namespace kestrum {

namespace {

using Kind = PaneEdition::Kind;

constexpr Kind allEditions[] = { Kind::iOS4, Kind::iOS5, Kind::iOS6 };

void removeOtherEntries(device::FileSystem& fileSystem, Kind kept)
{
    for (Kind edition : allEditions) {
        if (edition != kept)
            fileSystem.removeFile(std::string(apps::PreferenceEntry::folder) + "/"
                + PaneEdition::bundleName(edition) + ".plist");
    }
}

} // namespace

PaneEdition::Kind EditionInstaller::editionFor(const device::Device& device)
{
    return PaneEdition::forSystemVersion(device.config().systemVersion);
}

foundation::Result<void> EditionInstaller::install(
    device::Device& device, prefs::BundleRegistry& bundles)
{
    Kind edition = editionFor(device);
    removeOtherEntries(device.fileSystem(), edition);
    if (edition == Kind::iOS6)
        return ProductInstaller::install(device, bundles);

    prefs::Bundle bundle = EditionBundle::bundle(edition);
    if (auto files = apps::BundleInstaller::installFiles(
            device.fileSystem(), bundle, EditionResources::bundleFiles());
        !files)
        return files;
    if (auto entry
        = apps::BundleInstaller::installEntry(device.fileSystem(), EditionBundle::entry(edition));
        !entry)
        return entry;
    bundles.add(std::move(bundle));
    return {};
}

} // namespace kestrum
