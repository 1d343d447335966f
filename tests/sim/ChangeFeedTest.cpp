#include "sim/serve/ChangeFeed.h"

#include <gtest/gtest.h>
#include <thread>

namespace sim {
namespace {

using namespace std::chrono_literals;

TEST(ChangeFeed, APollWaitsForTheNextChangeAndMakesThePageCountAsOpen)
{
    ChangeFeed feed;
    EXPECT_FALSE(feed.isWatched()) << "no page has asked yet";
    EXPECT_EQ(feed.waitAfter(0, 0ms), 0u);
    EXPECT_TRUE(feed.isWatched()) << "a poll just ended";

    std::thread publisher([&] {
        std::this_thread::sleep_for(20ms);
        feed.publish();
    });
    EXPECT_EQ(feed.waitAfter(0, 10s), 1u) << "the change wakes the poll";
    publisher.join();
    EXPECT_EQ(feed.waitAfter(0, 10s), 1u) << "a change already there answers at once";
}

TEST(ChangeFeed, ClosingWakesEveryPollAndEndsWatching)
{
    ChangeFeed feed;
    std::thread poll([&] { EXPECT_EQ(feed.waitAfter(0, 60s), 0u); });
    std::this_thread::sleep_for(20ms);
    feed.close();
    poll.join();
    EXPECT_FALSE(feed.isWatched());
}

} // namespace
} // namespace sim
