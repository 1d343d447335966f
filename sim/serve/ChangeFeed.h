#pragma once

// The served page's news of the phone: a counter that goes up whenever what the page shows
// changes (the screen, the settings record, the Darwin posts, the log). The page asks for the
// next change with a long poll, and whether such a poll is waiting or was just answered is how
// the server knows that a page is open, so the device clock runs with real time only then.
//
// Safe to use from any thread; waiting never holds the phone.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace sim {

class ChangeFeed {
public:
    using Clock = std::chrono::steady_clock;

    // A page that has not polled for this long counts as closed.
    static constexpr std::chrono::seconds openFor { 3 };

    // The current change number; 0 until the first change.
    std::uint64_t current() const;
    // Counts one change and wakes every waiting poll.
    void publish();

    // Waits until the change number is above `seen`, or the timeout passes, or the feed closes;
    // answers the change number then. The page counts as open while this waits.
    std::uint64_t waitAfter(std::uint64_t seen, std::chrono::milliseconds timeout);

    // Whether a page is open: a poll is waiting, or one ended less than openFor ago.
    bool isWatched() const;

    // Wakes every waiting poll for good, so the server can stop.
    void close();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_number { 0 };
    int m_waiting { 0 };
    Clock::time_point m_lastPoll {};
    bool m_closed { false };
};

} // namespace sim
