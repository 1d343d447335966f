#pragma once

// The in-process notification centre: a post is delivered at once, in
// registration order, to every observer of that name registered for any
// sender or for the posting sender. An observer added during a delivery is
// first called for the next post; an observer removed during a delivery is
// not called again, even for the post under way.

#include "device/Forward.h"
#include "device/NotificationName.h"
#include "device/PostRecord.h"
#include "device/RegistrationList.h"
#include "device/Subscription.h"
#include "foundation/Value.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace device {

struct Notification {
    NotificationName name;
    const void* sender { nullptr };
    foundation::Value userInfo;
};

class NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;

    explicit NotificationCenter(Process&);
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;
    ~NotificationCenter();

    // Observes posts of `name`; with a sender, only the posts of that sender.
    [[nodiscard]] Subscription addObserver(
        NotificationName name, Observer, const void* sender = nullptr);
    void post(const NotificationName& name, const void* sender = nullptr,
        foundation::Value userInfo = {});

    const std::vector<PostRecord>& posts() const { return m_posts; }
    void clearPosts() { m_posts.clear(); }

private:
    struct Registration {
        NotificationName name;
        const void* sender;
        Observer observer;
        bool removed { false };
    };

    Process& m_process;
    RegistrationList<Registration> m_registrations;
    std::vector<PostRecord> m_posts;
};

} // namespace device
