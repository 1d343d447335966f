#pragma once

// The observers' registrations of one notification centre, in registration
// order. Each registration is handed back as a Subscription that takes it out
// of the list when it ends; a Subscription that outlives the list does nothing.

#include "device/Subscription.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace device {

template <typename Registration> class RegistrationList {
public:
    using Entries = std::vector<std::shared_ptr<Registration>>;

    // Appends the registration. When its Subscription ends it, onRemove (if
    // any) runs on it first, for callers still holding it.
    [[nodiscard]] Subscription add(
        std::shared_ptr<Registration> registration, void (*onRemove)(Registration&) = nullptr)
    {
        m_entries->push_back(registration);
        std::weak_ptr<Entries> entries = m_entries;
        std::weak_ptr<Registration> weakRegistration = registration;
        return Subscription([entries, weakRegistration, onRemove] {
            auto list = entries.lock();
            auto target = weakRegistration.lock();
            if (!list || !target)
                return;
            if (onRemove)
                onRemove(*target);
            std::erase(*list, target);
        });
    }

    template <typename Predicate> void removeIf(Predicate predicate)
    {
        std::erase_if(*m_entries, predicate);
    }

    typename Entries::const_iterator begin() const { return m_entries->begin(); }
    typename Entries::const_iterator end() const { return m_entries->end(); }

private:
    std::shared_ptr<Entries> m_entries { std::make_shared<Entries>() };
};

} // namespace device
