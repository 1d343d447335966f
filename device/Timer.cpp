#include "device/Timer.h"

namespace device {

bool Timer::isValid() const
{
    auto work = m_work.lock();
    return work && work->pending;
}

void Timer::invalidate()
{
    if (auto work = m_work.lock()) {
        work->pending = false;
        // The queue keeps the husk until its time comes; what the work
        // captured is released now.
        work->work = nullptr;
    }
}

} // namespace device
