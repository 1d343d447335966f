#include "prefs/ControllerFactory.h"

#include "device/Process.h"
#include "prefs/Classes.h"
#include "runtime/Class.h"
#include "runtime/Runtime.h"
#include "ui/ViewController.h"

namespace prefs {

ControllerFactory::ControllerFactory(device::Process& process)
    : m_process(process)
{
}

ControllerFactory& ControllerFactory::current()
{
    return device::Process::current().local<ControllerFactory>();
}

void ControllerFactory::registerClass(
    std::string_view name, std::string_view superclass, Factory factory, std::string bundlePath)
{
    auto& runtime = m_process.runtime();
    registerClasses(runtime);
    runtime.registerClass(name, superclass);
    m_entries[std::string(name)] = Entry { std::move(factory), std::move(bundlePath) };
}

std::shared_ptr<ui::ViewController> ControllerFactory::make(std::string_view className) const
{
    auto found = m_entries.find(className);
    if (found == m_entries.end() || !found->second.factory)
        return nullptr;
    device::Process::Scope scope(m_process);
    return found->second.factory();
}

std::optional<std::string> ControllerFactory::bundlePathOf(const runtime::Class& cls) const
{
    for (const runtime::Class* current = &cls; current != nullptr;
         current = current->superclass()) {
        auto found = m_entries.find(current->name());
        if (found != m_entries.end() && !found->second.bundlePath.empty())
            return found->second.bundlePath;
    }
    return std::nullopt;
}

} // namespace prefs
