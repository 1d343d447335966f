#include "device/TimerQueue.h"

#include "device/Process.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace device {

namespace {

// Work falls due when the clock comes within this much of its time. Delays add up in binary
// fractions: work set 6 x 0.1 s ahead lies at 0.6000000000000001 s, while six waits of 0.1 s
// bring the clock to 0.6 s; a person waiting six times 0.1 s expects it to have run.
constexpr double clockResolution = 1e-9;

} // namespace

bool TimerQueue::EarlierFirst::operator()(const WorkPointer& a, const WorkPointer& b) const
{
    if (a->fireTime != b->fireTime)
        return a->fireTime < b->fireTime;
    return a->sequence < b->sequence;
}

Timer TimerQueue::schedule(Process& process, double delay, std::function<void()> work)
{
    if (!(delay > 0)) // also catches NaN
        delay = 0;
    auto scheduled = std::make_shared<detail::ScheduledWork>();
    scheduled->fireTime = m_now + delay;
    scheduled->sequence = m_nextSequence++;
    scheduled->process = &process;
    scheduled->work = std::move(work);
    m_queue.insert(scheduled);
    return Timer(scheduled);
}

void TimerQueue::cancelAll(const Process& process)
{
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if ((*it)->process == &process) {
            (*it)->pending = false;
            (*it)->work = nullptr;
            it = m_queue.erase(it);
        } else {
            ++it;
        }
    }
}

void TimerQueue::dropCancelledFront()
{
    while (!m_queue.empty() && !(*m_queue.begin())->pending)
        m_queue.erase(m_queue.begin());
}

std::optional<double> TimerQueue::nextFireTime() const
{
    for (const auto& work : m_queue) {
        if (work->pending)
            return work->fireTime;
    }
    return std::nullopt;
}

void TimerQueue::advance(double seconds)
{
    if (!(seconds >= 0) || std::isinf(seconds))
        throw std::invalid_argument("the clock can only advance by a finite, non-negative time");
    const double until = m_now + seconds;
    runDue(until);
    m_now = std::max(m_now, until);
}

void TimerQueue::runUntilIdle()
{
    runDue(m_now);
}

void TimerQueue::runDue(double until)
{
    for (std::size_t steps = 0;; ++steps) {
        dropCancelledFront();
        if (m_queue.empty() || (*m_queue.begin())->fireTime > until + clockResolution)
            return;
        if (steps == stepLimit)
            throw std::runtime_error("the run loops did not become idle after "
                + std::to_string(stepLimit) + " steps: delayed work keeps scheduling more work");

        WorkPointer next = *m_queue.begin();
        m_queue.erase(m_queue.begin());
        next->pending = false;
        auto work = std::move(next->work);
        next->work = nullptr;
        if (next->fireTime > m_now)
            m_now = next->fireTime;
        next->process->run(work);
    }
}

} // namespace device
