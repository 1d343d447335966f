#include "device/Subscription.h"

#include <utility>

namespace device {

Subscription::Subscription(std::function<void()> unregister)
    : m_unregister(std::move(unregister))
{
}

Subscription::Subscription(Subscription&& other) noexcept
    : m_unregister(std::exchange(other.m_unregister, nullptr))
{
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        cancel();
        m_unregister = std::exchange(other.m_unregister, nullptr);
    }
    return *this;
}

Subscription::~Subscription()
{
    cancel();
}

void Subscription::cancel()
{
    if (auto unregister = std::exchange(m_unregister, nullptr))
        unregister();
}

} // namespace device
