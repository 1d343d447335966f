#pragma once

// The handle of one piece of work scheduled on a run loop (a delayed call or
// a one-shot timer). The run loop owns the work; dropping the handle does not
// cancel it, invalidate() does.

#include "device/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace device {

namespace detail {

struct ScheduledWork {
    double fireTime { 0 };
    std::uint64_t sequence { 0 };
    Process* process { nullptr };
    std::function<void()> work;
    bool pending { true };
};

} // namespace detail

class Timer {
public:
    Timer() = default;
    explicit Timer(std::weak_ptr<detail::ScheduledWork> work)
        : m_work(std::move(work))
    {
    }

    // True until the work has run or been cancelled.
    bool isValid() const;
    // Cancels the work if it has not run yet, releasing what it holds.
    void invalidate();

private:
    std::weak_ptr<detail::ScheduledWork> m_work;
};

} // namespace device
