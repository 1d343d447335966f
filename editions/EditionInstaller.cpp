/*
 * Chooses a pane edition from the system version and makes the device's files, Settings entry and
 * bundle registry agree on it. Both install and replace start from editionFor; replace first
 * clears what other editions left, then hands over to install. The entry files double as the
 * record of what is installed, since installedEdition looks at nothing else.
 */
#include "editions/EditionInstaller.h"

#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/FileSystem.h"
#include "editions/EditionBundle.h"
#include "editions/EditionResources.h"
#include "pane/bundle/KestrumProSettingsBundle.h"
#include "pane/bundle/ProductInstaller.h"
#include "prefs/BundleInstaller.h"
#include "prefs/BundleRegistry.h"

namespace kestrum {

namespace {

using Kind = PaneEdition::Kind;

constexpr Kind allEditions[] = { Kind::iOS4, Kind::iOS5, Kind::iOS6 };

std::string entryPath(Kind edition)
{
    return std::string(prefs::PreferenceEntry::folder) + "/" + PaneEdition::bundleName(edition)
        + ".plist";
}

// The results of removeFile are ignored, so an entry that cannot be removed does not stop the
// install.
void removeOtherEntries(device::FileSystem& fileSystem, Kind kept)
{
    for (Kind edition : allEditions) {
        if (edition != kept)
            fileSystem.removeFile(entryPath(edition));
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
    // Files come first, then the entry, then the registry, and each failure returns at once.
    // Settings is therefore not given an entry for a bundle whose files failed to install.
    if (auto files = prefs::BundleInstaller::installFiles(
            device.fileSystem(), bundle, EditionResources::bundleFiles());
        !files)
        return files;
    if (auto entry
        = prefs::BundleInstaller::installEntry(device.fileSystem(), EditionBundle::entry(edition));
        !entry)
        return entry;
    bundles.add(std::move(bundle));
    return {};
}

std::optional<PaneEdition::Kind> EditionInstaller::installedEdition(
    const device::FileSystem& fileSystem)
{
    // The first match in the order iOS 4, iOS 5, iOS 6 wins if several entries are present.
    for (Kind edition : allEditions) {
        if (fileSystem.exists(entryPath(edition)))
            return edition;
    }
    return std::nullopt;
}

foundation::Result<void> EditionInstaller::replace(device::Device& device)
{
    Kind edition = editionFor(device);
    device::FileSystem& fileSystem = device.fileSystem();
    // On a 5.x device this takes away the iOS 4 and iOS 6 folders. A folder that cannot be removed
    // ends the call before the guard files, the entries or the new files are touched.
    for (Kind other : allEditions) {
        if (other != edition && !fileSystem.removeTree(PaneEdition::bundleFolder(other)))
            return foundation::Error { "cannot take away " + PaneEdition::bundleFolder(other) };
    }
    if (edition != Kind::iOS6) {
        for (std::string_view guardFile : { paths::guardLibrary, paths::guardLibraryFilter })
            fileSystem.removeFile(guardFile);
    }
    // The bundles themselves are the program's (addAllBundles); only the files change here.
    prefs::BundleRegistry installed;
    return install(device, installed);
}

void EditionInstaller::addAllBundles(prefs::BundleRegistry& bundles)
{
    bundles.add(KestrumProSettingsBundle::bundle());
    for (Kind edition : { Kind::iOS4, Kind::iOS5 })
        bundles.add(EditionBundle::bundle(edition));
}

} // namespace kestrum
