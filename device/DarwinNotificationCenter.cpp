/*
 * Turns a post into one queued call for each matching registration, so observers' code does not
 * run inside the post. The list owns the registrations and the queued calls refer to them weakly,
 * which makes dropping a registration enough to cancel its delivery.
 */
#include "device/DarwinNotificationCenter.h"

#include "device/Device.h"
#include "device/Process.h"

namespace device {

DarwinNotificationCenter::DarwinNotificationCenter(Device& device)
    : m_device(device)
{
}

Subscription DarwinNotificationCenter::addObserver(
    Process& process, NotificationName name, Callback callback)
{
    // A registration keeps a bare pointer to its process. One that has already ended gets an empty
    // Subscription, because removeObservers() runs at termination and would not come again to
    // clear a late entry.
    if (process.isTerminated())
        return {};
    return m_registrations.add(std::make_shared<Registration>(
        Registration { &process, std::move(name), std::move(callback) }));
}

void DarwinNotificationCenter::post(const NotificationName& name)
{
    const Process* poster = Process::currentOrNull();
    m_posts.push_back(
        { name, poster ? poster->bundleIdentifier() : std::string(), m_device.now() });

    for (const auto& registration : m_registrations) {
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
    m_registrations.removeIf(
        [&](const auto& registration) { return registration->process == &process; });
}

} // namespace device
