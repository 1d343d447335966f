#include "sim/serve/ChangeFeed.h"

#include <gtest/gtest.h>
#include <thread>

namespace sim {
namespace {

using namespace std::chrono_literals;

TEST(ChangeFeed, AStreamTellsTheCurrentChangeAtOnceThenEachNewOneAndMakesThePageCountAsOpen)
{
    ChangeFeed feed;
    EXPECT_FALSE(feed.isWatched()) << "no page has opened a stream yet";
    feed.publish();
    auto stream = feed.openStream(4);
    ASSERT_TRUE(stream);
    EXPECT_TRUE(feed.isWatched());
    EXPECT_EQ(stream->next(0ms), 1u) << "a new stream starts from the current change";
    EXPECT_EQ(stream->next(0ms), std::nullopt) << "nothing new: only a sign of life";

    std::thread publisher([&] { feed.publish(); });
    EXPECT_EQ(stream->next(60s), 2u) << "the change wakes the stream";
    publisher.join();
    feed.publish();
    feed.publish();
    EXPECT_EQ(stream->next(0ms), 4u) << "changes that came together are told as the last";

    stream.reset();
    EXPECT_TRUE(feed.isWatched()) << "a stream closed just now";
}

TEST(ChangeFeed, OnlyTheAllowedNumberOfStreamsOpenAndAClosedOneMakesRoom)
{
    ChangeFeed feed;
    auto first = feed.openStream(2);
    auto second = feed.openStream(2);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(feed.openStream(2));
    first.reset();
    EXPECT_TRUE(feed.openStream(2));
}

TEST(ChangeFeed, ClosingEndsEveryStreamAndWatching)
{
    ChangeFeed feed;
    auto stream = feed.openStream(4);
    ASSERT_TRUE(stream);
    stream->next(0ms);
    std::thread waiting([&] {
        EXPECT_EQ(stream->next(600s), std::nullopt);
        EXPECT_TRUE(stream->isClosed());
    });
    feed.close();
    waiting.join();
    EXPECT_FALSE(feed.isWatched());
    EXPECT_FALSE(feed.openStream(4)) << "no stream opens on a closed feed";
}

} // namespace
} // namespace sim
