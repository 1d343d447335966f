/*
 * Installs a library that, inside the home screen's process, listens for a Darwin notification and
 * answers it with paced progress, then a rewritten list of home screen items. The behaviour file
 * is read again at each request, so a change to it counts from the next request without a restart.
 */
#include "apps/InventorianCompanion.h"

#include "apps/InventorianBehaviour.h"
#include "apps/InventorianListWriter.h"
#include "apps/InventorianRecords.h"
#include "contracts/Notifications.h"
#include "contracts/OutsideComponents.h"
#include "device/Device.h"
#include "device/Process.h"

#include <memory>

namespace apps {

namespace darwin = kestrum::darwin;
using kestrum::OutsideComponents;

namespace {

// Kept in the process's local storage, which makes the companion one per process.
struct CompanionSlot {
    std::unique_ptr<InventorianCompanion> companion;
};

} // namespace

void InventorianCompanion::registerLibrary(device::Device& device)
{
    device.registerLibrary(libraryName, [](device::Process& process) {
        if (process.bundleIdentifier() != device::Device::homeScreenIdentifier
            || !OutsideComponents::isInstalled(
                process.device().fileSystem(), OutsideComponents::Component::Companion))
            return;
        auto& slot = process.local<CompanionSlot>();
        // A repeated load keeps the first companion, so the notification is not observed twice.
        if (slot.companion)
            return;
        slot.companion = std::make_unique<InventorianCompanion>(process);
        slot.companion->start();
    });
}

InventorianCompanion::InventorianCompanion(device::Process& process)
    : m_process(process)
{
}

void InventorianCompanion::start()
{
    m_observer = m_process.device().darwinCenter().addObserver(
        m_process, std::string(darwin::companionReloadInfo), [this] { reloadInfo(); });
}

void InventorianCompanion::reloadInfo()
{
    InventorianBehaviour behaviour = InventorianBehaviour::read(m_process.device().fileSystem());
    // Leaving here means no progress starts and the list is not rebuilt.
    if (behaviour.answer == InventorianBehaviour::Answer::Silent)
        return;
    // An empty function marks a run that does not complete: the list then stays as it was.
    m_progress.start(
        { std::string(darwin::companionCheckOnApps), std::string(darwin::companionAppsLoaded) },
        behaviour.steps(), behaviour.pace,
        behaviour.completes() ? std::function<void()>([this] { rebuild(); })
                              : std::function<void()>());
}

void InventorianCompanion::rebuild()
{
    InventorianListWriter writer(m_process.device().fileSystem());
    // This runs as a callback with no caller to take the error, so a failure goes to the log.
    if (auto written = writer.write(InventorianRecords::homeScreenItems()); !written)
        m_process.device().log("Inventorian: " + written.error().message);
}

} // namespace apps
