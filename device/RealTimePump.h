#pragma once

// Drives a device's virtual clock from wall time, for the interactive
// simulator: each pump advances the clock by the wall time passed since the
// previous pump, running whatever fell due. The clock and the sleep are
// injectable so the pump can be exercised without waiting.

#include "device/Forward.h"

#include <chrono>
#include <functional>

namespace device {

class RealTimePump {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using Sleep = std::function<void(Clock::duration)>;

    explicit RealTimePump(Device&, Now now = Clock::now, Sleep sleep = defaultSleep);

    // Advances the device by the wall time since the last pump (or since the
    // pump was made).
    void pumpOnce();
    // Pumps for the given wall time, sleeping between pumps until the next
    // work is due (at most `granularity` at a time, so new input is seen).
    void pumpFor(
        Clock::duration duration, Clock::duration granularity = std::chrono::milliseconds(10));

private:
    static void defaultSleep(Clock::duration);

    Device& m_device;
    Now m_now;
    Sleep m_sleep;
    Clock::time_point m_last;
};

} // namespace device
