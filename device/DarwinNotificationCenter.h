#pragma once

// The device-wide notification centre between processes. A post carries a
// name only. Each process observing that name gets its callback queued on its
// own main run loop, due at once: it runs at the next turn (for tests, the
// next Device::runUntilIdle), with Process::current() set to the observing
// process, never inside the post. An observer whose registration ends before
// that turn is not called. Observers end with their process.

#include "device/Forward.h"
#include "device/NotificationName.h"
#include "device/PostRecord.h"
#include "device/RegistrationList.h"
#include "device/Subscription.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace device {

class DarwinNotificationCenter {
public:
    using Callback = std::function<void()>;

    explicit DarwinNotificationCenter(Device&);
    DarwinNotificationCenter(const DarwinNotificationCenter&) = delete;
    DarwinNotificationCenter& operator=(const DarwinNotificationCenter&) = delete;

    [[nodiscard]] Subscription addObserver(Process&, NotificationName name, Callback);
    // Posts from Process::currentOrNull() (none when posted from outside).
    void post(const NotificationName& name);

    // Ends every registration of the process; called when it terminates.
    void removeObservers(const Process&);

    const std::vector<PostRecord>& posts() const { return m_posts; }
    void clearPosts() { m_posts.clear(); }

private:
    struct Registration {
        Process* process;
        NotificationName name;
        Callback callback;
    };

    Device& m_device;
    RegistrationList<Registration> m_registrations;
    std::vector<PostRecord> m_posts;
};

} // namespace device
