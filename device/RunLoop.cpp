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

Subscription RunLoop::observeTurnEnd(std::function<void()> observer)
{
    auto entry = std::make_shared<TurnEndObserver>();
    entry->observer = std::move(observer);
    m_turnEndObservers->push_back(entry);
    std::weak_ptr<std::vector<std::shared_ptr<TurnEndObserver>>> list = m_turnEndObservers;
    std::weak_ptr<TurnEndObserver> weakEntry = entry;
    return Subscription([list, weakEntry] {
        auto observers = list.lock();
        auto target = weakEntry.lock();
        if (!observers || !target)
            return;
        target->removed = true;
        std::erase(*observers, target);
    });
}

void RunLoop::endTurn()
{
    if (m_process.isTerminated())
        return;
    // A copy: an observer may end its own or another's registration.
    const auto observers = *m_turnEndObservers;
    for (const auto& entry : observers) {
        if (!entry->removed && !m_process.isTerminated())
            entry->observer();
    }
}

Timer performAfter(double seconds, std::function<void()> work)
{
    return Process::current().runLoop().performAfter(seconds, std::move(work));
}

} // namespace device
