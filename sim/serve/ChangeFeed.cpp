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

std::unique_ptr<ChangeFeed::Stream> ChangeFeed::openStream(int most)
{
    std::lock_guard lock(m_mutex);
    if (m_closed || m_streams >= most)
        return nullptr;
    ++m_streams;
    return std::make_unique<Stream>(*this, Stream::Key {});
}

ChangeFeed::Stream::~Stream()
{
    std::lock_guard lock(m_feed.m_mutex);
    --m_feed.m_streams;
    m_feed.m_lastSeen = Clock::now();
}

std::optional<std::uint64_t> ChangeFeed::Stream::next(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_feed.m_mutex);
    auto due = [&] { return m_feed.m_closed || !m_told || m_feed.m_number > *m_told; };
    m_feed.m_changed.wait_for(lock, timeout, due);
    if (m_feed.m_closed || !due())
        return std::nullopt;
    m_told = m_feed.m_number;
    return m_told;
}

bool ChangeFeed::Stream::isClosed() const
{
    std::lock_guard lock(m_feed.m_mutex);
    return m_feed.m_closed;
}

bool ChangeFeed::isWatched() const
{
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return false;
    return m_streams > 0
        || (m_lastSeen != Clock::time_point {} && Clock::now() - m_lastSeen < openFor);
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
