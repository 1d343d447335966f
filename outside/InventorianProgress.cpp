/*
 * Schedules a paced run of Darwin notices on the current process's run loop and keeps the timers
 * so that the run can be cancelled. All timers are set at once, each measured from the start,
 * rather than one setting the next.
 */
#include "outside/InventorianProgress.h"

#include "device/Device.h"
#include "device/Process.h"
#include "device/RunLoop.h"

#include <algorithm>

namespace outside {

void InventorianProgress::start(
    const Names& names, int steps, double pace, std::function<void()> finish)
{
    // Without this, notices of the earlier run would mix with those of the new one.
    cancel();
    device::Process& process = device::Process::current();
    device::Device& phone = process.device();
    // With 6 steps and a pace of 0.1 the steps fall at 0.1 to 0.6 s and completion at 0.7 s. The
    // name is copied into each callback because the caller's names may be gone when it fires.
    for (int step = 1; step <= steps; ++step) {
        m_timers.push_back(process.runLoop().performAfter(
            pace * step, [&phone, name = names.step] { phone.darwinCenter().post(name); }));
    }
    if (!finish)
        return;
    m_timers.push_back(process.runLoop().performAfter(
        pace * (steps + 1), [&phone, name = names.completed, finish = std::move(finish)] {
            finish();
            phone.darwinCenter().post(name);
        }));
}

void InventorianProgress::cancel()
{
    for (device::Timer& timer : m_timers)
        timer.invalidate();
    m_timers.clear();
}

bool InventorianProgress::isRunning() const
{
    // Timers that have fired stay in the list until the next start or cancel, so validity is asked
    // and not whether the list is empty.
    return std::any_of(m_timers.begin(), m_timers.end(),
        [](const device::Timer& timer) { return timer.isValid(); });
}

} // namespace outside
