#include "pane/bundle/ProductInstaller.h"

#include "device/Device.h"
#include "guard/KestrumProPCMInstaller.h"
#include "pane/bundle/KestrumProSettingsBundle.h"
#include "pane/bundle/PaneResources.h"
#include "prefs/BundleInstaller.h"
#include "prefs/BundleRegistry.h"

namespace kestrum {

foundation::Result<void> ProductInstaller::install(
    device::Device& device, prefs::BundleRegistry& bundles)
{
    prefs::Bundle bundle = KestrumProSettingsBundle::bundle();
    if (auto files
        = prefs::BundleInstaller::installFiles(device.fileSystem(), bundle, PaneResources::all());
        !files)
        return files;
    if (auto entry = prefs::BundleInstaller::installEntry(
            device.fileSystem(), KestrumProSettingsBundle::entry());
        !entry)
        return entry;
    if (auto guard = KestrumProPCMInstaller::installFiles(device.fileSystem()); !guard)
        return guard;
    bundles.add(std::move(bundle));
    return {};
}

} // namespace kestrum
