#pragma once

// The handle of an observer registration: the registration ends when the
// handle is destroyed (or cancel() is called), so an owner's registrations
// end with the owner. release() keeps the registration for the life of the
// centre. Ending a registration whose centre is already gone does nothing.

#include <functional>

namespace device {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unregister);
    Subscription(Subscription&&) noexcept;
    Subscription& operator=(Subscription&&) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    bool active() const { return static_cast<bool>(m_unregister); }
    // Ends the registration now.
    void cancel();
    // Lets the registration outlive this handle.
    void release() { m_unregister = nullptr; }

private:
    std::function<void()> m_unregister;
};

} // namespace device
