#include "device/NotificationCenter.h"

#include "device/Device.h"
#include "device/Process.h"

#include <algorithm>

namespace device {

NotificationCenter::NotificationCenter(Process& process)
    : m_process(process)
    , m_registrations(std::make_shared<Registrations>())
{
}

NotificationCenter::~NotificationCenter()
{
    // Handles that outlive the centre find it gone; a delivery in progress
    // must not call anyone else.
    for (auto& registration : *m_registrations)
        registration->removed = true;
}

Subscription NotificationCenter::addObserver(
    std::string name, Observer observer, const void* sender)
{
    auto registration = std::make_shared<Registration>(
        Registration { std::move(name), sender, std::move(observer) });
    m_registrations->push_back(registration);

    std::weak_ptr<Registrations> registrations = m_registrations;
    std::weak_ptr<Registration> weakRegistration = registration;
    return Subscription([registrations, weakRegistration] {
        auto list = registrations.lock();
        auto target = weakRegistration.lock();
        if (!list || !target)
            return;
        target->removed = true;
        std::erase(*list, target);
    });
}

void NotificationCenter::post(std::string_view name, const void* sender, foundation::Value userInfo)
{
    m_posts.push_back(
        { std::string(name), m_process.bundleIdentifier(), m_process.device().now() });

    // Deliver to the observers registered when the post was made; the list
    // itself may change under the observers' calls.
    Registrations recipients;
    for (const auto& registration : *m_registrations) {
        if (registration->name == name
            && (registration->sender == nullptr || registration->sender == sender))
            recipients.push_back(registration);
    }
    if (recipients.empty())
        return;

    const Notification notification { std::string(name), sender, std::move(userInfo) };
    Process::Scope scope(m_process);
    for (const auto& registration : recipients) {
        if (!registration->removed)
            registration->observer(notification);
    }
}

} // namespace device
