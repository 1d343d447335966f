#include "device/NotificationCenter.h"

#include "device/Device.h"
#include "device/Process.h"

namespace device {

NotificationCenter::NotificationCenter(Process& process)
    : m_process(process)
{
}

NotificationCenter::~NotificationCenter()
{
    // Handles that outlive the centre find it gone; a delivery in progress
    // must not call anyone else.
    for (const auto& registration : m_registrations)
        registration->removed = true;
}

Subscription NotificationCenter::addObserver(
    NotificationName name, Observer observer, const void* sender)
{
    auto registration = std::make_shared<Registration>(
        Registration { std::move(name), sender, std::move(observer) });
    // A delivery under way holds its recipients: the mark keeps it from calling this one.
    return m_registrations.add(
        std::move(registration), [](Registration& removed) { removed.removed = true; });
}

void NotificationCenter::post(
    const NotificationName& name, const void* sender, foundation::Value userInfo)
{
    m_posts.push_back({ name, m_process.bundleIdentifier(), m_process.device().now() });

    // Deliver to the observers registered when the post was made; the list
    // itself may change under the observers' calls.
    std::vector<std::shared_ptr<Registration>> recipients;
    for (const auto& registration : m_registrations) {
        if (registration->name == name
            && (registration->sender == nullptr || registration->sender == sender))
            recipients.push_back(registration);
    }
    if (recipients.empty())
        return;

    const Notification notification { name, sender, std::move(userInfo) };
    Process::Scope scope(m_process);
    for (const auto& registration : recipients) {
        if (!registration->removed)
            registration->observer(notification);
    }
}

} // namespace device
