/*
 * Runs the progress sequence inside the home screen's process on a simulated clock and checks
 * which posts appear and when. An InventorianBehaviour supplies the number of steps, the pace and
 * whether the run completes; the fixture passes these on and counts completions. The last test
 * stores a behaviour on the device and reads it back.
 */
#include "outside/InventorianProgress.h"

#include "device/Device.h"
#include "device/Process.h"
#include "outside/InventorianBehaviour.h"
#include "support/DeviceFixture.h"

#include <gtest/gtest.h>

namespace {

using outside::InventorianBehaviour;
using outside::InventorianProgress;

class InventorianProgressTest : public testsupport::DeviceTest {
protected:
    // The posts so far as "name@time", the time counted from `since`.
    std::vector<std::string> posts(double since = 0)
    {
        std::vector<std::string> names;
        for (const auto& post : device().darwinCenter().posts()) {
            char time[16];
            // Two decimals hide the small rounding errors of adding up paces, so times can be
            // compared as text.
            std::snprintf(time, sizeof time, "%.2f", post.time - since);
            names.push_back(post.name.text() + "@" + time);
        }
        return names;
    }

    // A behaviour that does not complete passes an empty function, which tells the progress to
    // stop after its steps without the "done" post.
    void start(InventorianProgress& progress, const InventorianBehaviour& behaviour)
    {
        device().launch("com.apple.springboard").run([&] {
            progress.start({ "step", "done" }, behaviour.steps(), behaviour.pace,
                behaviour.completes() ? std::function<void()>([this] { ++finished; })
                                      : std::function<void()>());
        });
    }

    int finished { 0 };
};

TEST_F(InventorianProgressTest, StepsThenCompletionOnePaceApart)
{
    struct Case {
        InventorianBehaviour behaviour;
        std::vector<std::string> posts;
    };
    InventorianBehaviour slow;
    slow.pace = 0.5;
    InventorianBehaviour stall;
    stall.answer = InventorianBehaviour::Answer::Stall;
    stall.stallSteps = 2;
    // Completion takes one more pace after the sixth step: 0.7 at a pace of 0.1, and 3.5 at 0.5.
    const Case cases[] = {
        { InventorianBehaviour {},
            { "step@0.10", "step@0.20", "step@0.30", "step@0.40", "step@0.50", "step@0.60",
                "done@0.70" } },
        { slow,
            { "step@0.50", "step@1.00", "step@1.50", "step@2.00", "step@2.50", "step@3.00",
                "done@3.50" } },
        { stall, { "step@0.10", "step@0.20" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posts.size());
        device().terminateAll();
        device().darwinCenter().clearPosts();
        // The clock runs on from row to row, so times are counted from here.
        double started = device().now();
        InventorianProgress progress;
        finished = 0;
        start(progress, c.behaviour);
        device().advance(10);
        EXPECT_EQ(posts(started), c.posts);
        EXPECT_EQ(finished, c.behaviour.completes() ? 1 : 0);
        EXPECT_FALSE(progress.isRunning());
    }
}

TEST_F(InventorianProgressTest, StartingAgainCancelsTheRunUnderWay)
{
    InventorianProgress progress;
    start(progress, {});
    // Steps at 0.1 and 0.2 are already posted. The new run adds its full seven, and the first
    // one's completion must never come.
    device().advance(0.25);
    start(progress, {});
    EXPECT_TRUE(progress.isRunning());
    device().advance(10);
    EXPECT_EQ(posts().size(), 2u + 7u);
    EXPECT_EQ(finished, 1);
}

TEST_F(InventorianProgressTest, TheBehaviourIsKeptOnTheDeviceAndDefaultsToNormal)
{
    EXPECT_EQ(InventorianBehaviour::read(fs()).answer, InventorianBehaviour::Answer::Normal);

    InventorianBehaviour stall;
    stall.answer = InventorianBehaviour::Answer::Stall;
    stall.stallSteps = 3;
    stall.pace = 0.25;
    ASSERT_TRUE(stall.write(fs()).ok());
    InventorianBehaviour read = InventorianBehaviour::read(fs());
    EXPECT_EQ(read.answer, InventorianBehaviour::Answer::Stall);
    EXPECT_EQ(read.steps(), 3);
    EXPECT_DOUBLE_EQ(read.pace, 0.25);
    EXPECT_FALSE(read.completes());

    // A single byte is no readable behaviour, so the defaults return: six steps instead of the
    // three stored before.
    ASSERT_TRUE(fs().writeFileAtomically(InventorianBehaviour::file, { 'x' }));
    EXPECT_EQ(InventorianBehaviour::read(fs()).steps(), 6);
}

} // namespace
