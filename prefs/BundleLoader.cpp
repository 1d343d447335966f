#include "prefs/BundleLoader.h"

#include "device/Process.h"
#include "prefs/Bundle.h"
#include "prefs/ControllerFactory.h"

namespace prefs {

BundleLoader::BundleLoader(device::Process& process)
    : m_process(process)
{
}

BundleLoader& BundleLoader::current()
{
    return device::Process::current().local<BundleLoader>();
}

void BundleLoader::load(const Bundle& bundle)
{
    if (isLoaded(bundle.name()))
        return;
    // Marked first: a load-time entry that opens a page of its own bundle
    // must not load it again.
    m_loaded.insert(bundle.name());
    device::Process::Scope scope(m_process);
    auto& factory = m_process.local<ControllerFactory>();
    for (const auto& entry : bundle.classes())
        factory.registerClass(entry.name, entry.superclass, entry.factory, bundle.path());
    if (bundle.loadEntry())
        bundle.loadEntry()();
}

bool BundleLoader::isLoaded(std::string_view name) const
{
    return m_loaded.contains(name);
}

} // namespace prefs
