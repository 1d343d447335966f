#include "device/RealTimePump.h"

#include "device/Device.h"

#include <algorithm>
#include <thread>

namespace device {

RealTimePump::RealTimePump(Device& device, Now now, Sleep sleep)
    : m_device(device)
    , m_now(std::move(now))
    , m_sleep(std::move(sleep))
    , m_last(m_now())
{
}

void RealTimePump::defaultSleep(Clock::duration duration)
{
    std::this_thread::sleep_for(duration);
}

void RealTimePump::pumpOnce()
{
    const Clock::time_point now = m_now();
    const std::chrono::duration<double> elapsed = std::max(now - m_last, Clock::duration::zero());
    m_last = now;
    m_device.advance(elapsed.count());
}

void RealTimePump::pumpFor(Clock::duration duration, Clock::duration granularity)
{
    const Clock::time_point end = m_now() + duration;
    for (;;) {
        pumpOnce();
        const Clock::time_point now = m_now();
        if (now >= end)
            return;
        Clock::duration wait = std::min(end - now, granularity);
        if (auto next = m_device.timerQueue().nextFireTime()) {
            auto untilDue = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(*next - m_device.now()));
            wait = std::clamp(untilDue, Clock::duration::zero(), wait);
        }
        m_sleep(wait);
    }
}

} // namespace device
