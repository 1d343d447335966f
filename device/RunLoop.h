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

#include "device/Timer.h"

#include <functional>

namespace device {

class RunLoop {
public:
    RunLoop(Process&, TimerQueue&);
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Runs work once, `seconds` from now (0: at the next turn). The handle
    // cancels it. A terminated process queues nothing.
    Timer performAfter(double seconds, std::function<void()> work);

private:
    Process& m_process;
    TimerQueue& m_queue;
};

// performAfter on the main run loop of Process::current().
Timer performAfter(double seconds, std::function<void()> work);

} // namespace device
