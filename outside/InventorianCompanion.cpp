/*
 * Answers the pane's reload request inside the home screen process. A Darwin notice leads to a
 * fresh reading of the stored behaviour, which sets how many step notices are posted, how fast,
 * and whether the run completes. Completion rebuilds the application list file and only then
 * announces it. The object has to stay in place while its observer and timers exist, since their
 * callbacks hold its address.
 */
#include "outside/InventorianCompanion.h"

#include "contracts/Notifications.h"
#include "contracts/OutsideComponents.h"
#include "device/Device.h"
#include "device/Process.h"
#include "outside/InventorianBehaviour.h"
#include "outside/InventorianListWriter.h"
#include "outside/InventorianRecords.h"
#include "outside/StandInLibrary.h"

namespace outside {

namespace darwin = kestrum::darwin;
using kestrum::OutsideComponents;

void InventorianCompanion::registerLibrary(device::Device& device)
{
    StandInLibrary<InventorianCompanion>::registerWith(
        device, OutsideComponents::Component::Companion);
}

InventorianCompanion::InventorianCompanion(device::Process& process)
    : m_process(process)
{
}

void InventorianCompanion::start()
{
    m_observer = m_process.device().darwinCenter().addObserver(
        m_process, darwin::companionReloadInfo, [this] { reloadInfo(); });
}

// A request that arrives during a run starts the run over, because starting the progress cancels
// the earlier one. A silent answer returns before that, so it leaves a run under way alone.
void InventorianCompanion::reloadInfo()
{
    InventorianBehaviour behaviour = InventorianBehaviour::read(m_process.device().fileSystem());
    if (behaviour.answer == InventorianBehaviour::Answer::Silent)
        return;
    // The empty function is what makes a run stall: the step notices go out, but no rebuild and no
    // completion notice follow.
    m_progress.start(
        { std::string(darwin::companionCheckOnApps), std::string(darwin::companionAppsLoaded) },
        behaviour.steps(), behaviour.pace,
        behaviour.completes() ? std::function<void()>([this] { rebuild(); })
                              : std::function<void()>());
}

// The items are gathered here, at the end of the run, so the list shows the home screen as it is
// then and not as it was at the request.
void InventorianCompanion::rebuild()
{
    InventorianListWriter writer(m_process.device().fileSystem());
    if (auto written = writer.write(InventorianRecords::homeScreenItems()); !written)
        m_process.device().log("Inventorian: " + written.error().message);
}

} // namespace outside
