#include "device/Process.h"

#include "device/Device.h"

#include <stdexcept>

namespace device {

namespace {

// The process whose code is running. Every simulated process runs on the one
// host thread, as each runs on its own main thread only on the phone.
Process* s_current = nullptr;

} // namespace

Process::Process(Device& device, std::string bundleIdentifier)
    : m_device(device)
    , m_bundleIdentifier(std::move(bundleIdentifier))
    , m_notificationCenter(*this)
    , m_runLoop(*this, device.timerQueue())
{
}

Process::~Process()
{
    // Objects go first, while the process is current and its centre and run
    // loop still exist: their destructors may end registrations or ask for
    // the current process.
    destroyLocals();
}

void Process::destroyLocals()
{
    Scope scope(*this);
    // A destructor may make another local; keep going until none is left.
    while (!m_locals.empty()) {
        auto last = std::move(m_locals.back());
        m_locals.pop_back();
        last.second.reset();
    }
}

Process& Process::current()
{
    if (s_current == nullptr)
        throw std::logic_error("Process::current() asked outside any process: run the code "
                               "through Process::run(), a launch or the run loop");
    return *s_current;
}

Process* Process::currentOrNull()
{
    return s_current;
}

void Process::run(const std::function<void()>& fn)
{
    Device& device = m_device;
    {
        Scope scope(*this);
        fn();
        // The turn ends when the outermost delivery into this process returns.
        if (m_activeScopes == 1)
            m_runLoop.endTurn();
    }
    // Frees this process if fn terminated it; nothing of *this is used below.
    device.collectTerminated();
}

void* Process::findLocal(std::type_index type) const
{
    for (const auto& [key, object] : m_locals) {
        if (key == type)
            return object.get();
    }
    return nullptr;
}

void Process::addLocal(std::type_index type, std::shared_ptr<void> object)
{
    m_locals.emplace_back(type, std::move(object));
}

void Process::markTerminated()
{
    m_terminated = true;
    m_device.timerQueue().cancelAll(*this);
    m_device.darwinCenter().removeObservers(*this);
}

Process::Scope::Scope(Process& process)
    : m_process(process)
    , m_previous(s_current)
{
    ++m_process.m_activeScopes;
    s_current = &process;
}

Process::Scope::~Scope()
{
    --m_process.m_activeScopes;
    s_current = m_previous;
}

} // namespace device
