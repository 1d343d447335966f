#pragma once

// The device's virtual clock and the work scheduled on every process's run
// loop, in one queue ordered by fire time and, for equal times, by the order
// the work was scheduled anywhere on the device.
//
// Nothing waits on real time: advance() moves the clock forward, running each
// piece of work that falls due with the clock set to its fire time and with
// Process::current() set to the process that scheduled it. A chain of work
// that never settles (each piece scheduling the next at the same time) ends
// with std::runtime_error after stepLimit pieces instead of hanging.

#include "device/Timer.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <set>

namespace device {

class TimerQueue {
public:
    static constexpr std::size_t stepLimit = 100000;

    double now() const { return m_now; }

    // Queues work for the process at now + delay (a negative delay counts as 0).
    Timer schedule(Process&, double delay, std::function<void()> work);
    // Drops every pending piece of the process's work.
    void cancelAll(const Process&);
    // Fire time of the earliest pending work, or nothing when idle.
    std::optional<double> nextFireTime() const;

    // Runs everything due within the next `seconds`, in order, then leaves the
    // clock at now + seconds.
    void advance(double seconds);
    // Runs everything due now, including work that this work queues for now.
    void runUntilIdle();

private:
    using WorkPointer = std::shared_ptr<detail::ScheduledWork>;
    struct EarlierFirst {
        bool operator()(const WorkPointer&, const WorkPointer&) const;
    };

    void runDue(double until);
    void dropCancelledFront();

    double m_now { 0 };
    std::uint64_t m_nextSequence { 0 };
    std::set<WorkPointer, EarlierFirst> m_queue;
};

} // namespace device
