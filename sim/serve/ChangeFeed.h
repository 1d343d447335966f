#pragma once

// The served page's news of the phone: a counter that goes up whenever what the page shows
// changes (the screen, the settings record, the Darwin posts, the log). A page follows it on one
// update stream; whether a stream is open, or one closed just now, is how the server knows that a
// page is open, so the device clock runs with real time only then. The number of open streams is
// bounded, so streams never take every worker of the server.
//
// Safe to use from any thread; waiting never holds the phone.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace sim {

class ChangeFeed {
public:
    using Clock = std::chrono::steady_clock;

    // A page whose stream closed this long ago counts as closed.
    static constexpr std::chrono::seconds openFor { 3 };

    // One page's place on the feed, held while its stream is open.
    class Stream {
        struct Key {
            explicit Key() = default;
        };

    public:
        // Made by openStream() alone.
        Stream(ChangeFeed& feed, Key)
            : m_feed(feed)
        {
        }
        ~Stream();
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;

        // The next change number to tell the page: at once the first time, then as soon as the
        // number passes the last one told. Nothing when `timeout` passed without a change, so the
        // caller can show the page that the stream still lives; nothing either once the feed is
        // closed (see isClosed()).
        std::optional<std::uint64_t> next(std::chrono::milliseconds timeout);
        bool isClosed() const;

    private:
        friend class ChangeFeed;
        ChangeFeed& m_feed;
        std::optional<std::uint64_t> m_told;
    };

    // The current change number; 0 until the first change.
    std::uint64_t current() const;
    // Counts one change and wakes every stream.
    void publish();

    // A new stream, or nothing when `most` streams are open already or the feed is closed. The
    // feed must outlive it.
    std::unique_ptr<Stream> openStream(int most);

    // Whether a page is open: a stream is open, or one closed less than openFor ago.
    bool isWatched() const;

    // Ends every stream for good, so the server can stop.
    void close();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_number { 0 };
    int m_streams { 0 };
    Clock::time_point m_lastSeen {};
    bool m_closed { false };
};

} // namespace sim
