#include "device/RunLoop.h"

#include "device/Process.h"
#include "device/TimerQueue.h"

namespace device {

RunLoop::RunLoop(Process& process, TimerQueue& queue)
    : m_process(process)
    , m_queue(queue)
{
}

Timer RunLoop::performAfter(double seconds, std::function<void()> work)
{
    if (m_process.isTerminated())
        return {};
    return m_queue.schedule(m_process, seconds, std::move(work));
}

Timer performAfter(double seconds, std::function<void()> work)
{
    return Process::current().runLoop().performAfter(seconds, std::move(work));
}

} // namespace device
