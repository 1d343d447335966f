#include "sim/serve/ChangeFeed.h"

namespace sim {

std::uint64_t ChangeFeed::current() const
{
    std::lock_guard lock(m_mutex);
    return m_number;
}

void ChangeFeed::publish()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_number;
    }
    m_changed.notify_all();
}

std::uint64_t ChangeFeed::waitAfter(std::uint64_t seen, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    ++m_waiting;
    m_changed.wait_for(lock, timeout, [&] { return m_number > seen || m_closed; });
    --m_waiting;
    m_lastPoll = Clock::now();
    return m_number;
}

bool ChangeFeed::isWatched() const
{
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return false;
    return m_waiting > 0
        || (m_lastPoll != Clock::time_point {} && Clock::now() - m_lastPoll < openFor);
}

void ChangeFeed::close()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
}

} // namespace sim
