#pragma once

// The main run loop of one process: delayed calls and one-shot timers.
//
// Work queued here runs on a later turn, when the device's clock reaches its
// fire time (Device::advance, Device::runUntilIdle, or the real-time pump),
// with Process::current() set to this process. The run loop owns the work
// until it runs or is cancelled: work that acts on an object "after a delay"
// captures a std::shared_ptr to it, which keeps the object alive until then,
// as a delayed call keeps its target on the phone:
//
//     auto page = shared_from_this();
//     device::performAfter(0.1, [page] { page->save(); });
//
// Terminating the process drops all of its pending work.
//
// Each turn ends with the run loop's turn-end observers, as the phone commits
// the turn's view changes before it waits again: whatever a turn delivered
// into the process (a timer, a launch, a touch through Process::run) is
// followed by them once the process's outermost delivery returns.

#include "device/Subscription.h"
#include "device/Timer.h"

#include <functional>
#include <memory>
#include <vector>

namespace device {

class RunLoop {
public:
    RunLoop(Process&, TimerQueue&);
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Runs work once, `seconds` from now (0: at the next turn). The handle
    // cancels it. A terminated process queues nothing.
    Timer performAfter(double seconds, std::function<void()> work);

    // Runs the observer at the end of every turn, in registration order, until
    // the subscription ends.
    [[nodiscard]] Subscription observeTurnEnd(std::function<void()> observer);

private:
    friend class Device;
    friend class Process;

    struct TurnEndObserver {
        std::function<void()> observer;
        bool removed { false };
    };

    // Runs the turn-end observers (the process is current).
    void endTurn();

    Process& m_process;
    TimerQueue& m_queue;
    std::shared_ptr<std::vector<std::shared_ptr<TurnEndObserver>>> m_turnEndObservers {
        std::make_shared<std::vector<std::shared_ptr<TurnEndObserver>>>()
    };
};

// performAfter on the main run loop of Process::current().
Timer performAfter(double seconds, std::function<void()> work);

} // namespace device
