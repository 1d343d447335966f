#include "device/DarwinNotificationCenter.h"

#include "device/Device.h"
#include "device/Process.h"

#include <algorithm>

namespace device {

DarwinNotificationCenter::DarwinNotificationCenter(Device& device)
    : m_device(device)
    , m_registrations(std::make_shared<Registrations>())
{
}

Subscription DarwinNotificationCenter::addObserver(
    Process& process, std::string name, Callback callback)
{
    if (process.isTerminated())
        return {};
    auto registration = std::make_shared<Registration>(
        Registration { &process, std::move(name), std::move(callback) });
    m_registrations->push_back(registration);

    std::weak_ptr<Registrations> registrations = m_registrations;
    std::weak_ptr<Registration> weakRegistration = registration;
    return Subscription([registrations, weakRegistration] {
        auto list = registrations.lock();
        auto target = weakRegistration.lock();
        if (list && target)
            std::erase(*list, target);
    });
}

void DarwinNotificationCenter::post(std::string_view name)
{
    const Process* poster = Process::currentOrNull();
    m_posts.push_back(
        { std::string(name), poster ? poster->bundleIdentifier() : std::string(), m_device.now() });

    for (const auto& registration : *m_registrations) {
        if (registration->name != name)
            continue;
        // The queued call holds the registration weakly: ending the
        // registration before the turn comes cancels the delivery.
        std::weak_ptr<Registration> weakRegistration = registration;
        registration->process->runLoop().performAfter(0, [weakRegistration] {
            if (auto target = weakRegistration.lock())
                target->callback();
        });
    }
}

void DarwinNotificationCenter::removeObservers(const Process& process)
{
    std::erase_if(*m_registrations,
        [&](const auto& registration) { return registration->process == &process; });
}

} // namespace device
