#include "device/RealTimePump.h"
#include "support/DeviceFixture.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using device::Process;

class RunLoopTest : public testsupport::DeviceTest {
protected:
    // Each run is recorded as "label@time in process".
    std::function<void()> record(std::string label)
    {
        return [this, label] {
            std::ostringstream line;
            line << label << "@" << device().now() << " in "
                 << Process::current().bundleIdentifier();
            runs.push_back(line.str());
        };
    }

    std::vector<std::string> runs;
};

TEST_F(RunLoopTest, AdvanceRunsWorkByTimeThenBySchedulingOrderAcrossProcesses)
{
    Process& springboard = device().launch("com.apple.springboard");
    Process& settings = device().launch("com.apple.Preferences");
    struct Scheduled {
        Process* process;
        double delay;
        const char* label;
    };
    const Scheduled table[] = {
        { &settings, 0.5, "a" },
        { &springboard, 0.1, "b" },
        { &settings, 0.1, "c" },
        { &springboard, 0.0, "d" },
        { &settings, 2.0, "late" },
        { &springboard, 0.5, "e" },
    };
    for (const Scheduled& entry : table)
        entry.process->runLoop().performAfter(entry.delay, record(entry.label));

    device().advance(1);
    EXPECT_EQ(runs,
        (std::vector<std::string> {
            "d@0 in com.apple.springboard",
            "b@0.1 in com.apple.springboard",
            "c@0.1 in com.apple.Preferences",
            "a@0.5 in com.apple.Preferences",
            "e@0.5 in com.apple.springboard",
        }));
    EXPECT_DOUBLE_EQ(device().now(), 1.0);

    // Work scheduled from inside a run counts from that run's time.
    settings.run([&] { device::performAfter(0.25, record("nested")); });
    device().advance(1.5);
    EXPECT_EQ(runs.back(), "late@2 in com.apple.Preferences");
    EXPECT_EQ(runs[runs.size() - 2], "nested@1.25 in com.apple.Preferences");
    EXPECT_DOUBLE_EQ(device().now(), 2.5);
}

TEST_F(RunLoopTest, RunUntilIdleRunsWhatIsDueNowIncludingWorkItQueues)
{
    Process& settings = device().launch("com.apple.Preferences");
    settings.run([&] {
        device::performAfter(0, [&] {
            record("first")();
            device::performAfter(0, record("queued by first"));
            device::performAfter(0.1, record("later"));
        });
    });
    device().runUntilIdle();
    EXPECT_EQ(runs,
        (std::vector<std::string> {
            "first@0 in com.apple.Preferences", "queued by first@0 in com.apple.Preferences" }));
    EXPECT_DOUBLE_EQ(device().now(), 0.0);
    EXPECT_EQ(device().timerQueue().nextFireTime(), 0.1);
}

TEST_F(RunLoopTest, WorkSetSeveralPacesAheadRunsWhenTheSameWaitsAddUpToIt)
{
    // 6 x 0.1 is 0.6000000000000001 while six waits of 0.1 add up to 0.6.
    Process& springboard = device().launch("com.apple.springboard");
    springboard.run([&] {
        for (int step = 1; step <= 6; ++step)
            device::performAfter(0.1 * step, record("step " + std::to_string(step)));
    });
    for (int wait = 0; wait < 6; ++wait)
        device().advance(0.1);
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs.back().rfind("step 6@", 0), 0u);

    runs.clear();
    springboard.run([&] { device::performAfter(0.1, record("not yet")); });
    device().advance(0.099);
    EXPECT_TRUE(runs.empty());
}

TEST_F(RunLoopTest, DelayedWorkKeepsItsTargetAliveUntilItRunsOrIsCancelled)
{
    struct Page {
        int saves = 0;
    };
    Process& settings = device().launch("com.apple.Preferences");
    auto page = std::make_shared<Page>();
    std::weak_ptr<Page> watchedPage = page;
    auto cancelled = std::make_shared<Page>();
    std::weak_ptr<Page> watchedCancelled = cancelled;
    device::Timer timer;
    settings.run([&] {
        device::performAfter(0.1, [page] { ++page->saves; });
        timer = device::performAfter(0.1, [cancelled] { ++cancelled->saves; });
    });
    page.reset();
    cancelled.reset();
    ASSERT_FALSE(watchedPage.expired());
    EXPECT_TRUE(timer.isValid());

    timer.invalidate();
    EXPECT_FALSE(timer.isValid());
    EXPECT_TRUE(watchedCancelled.expired());

    device().advance(0.05);
    EXPECT_FALSE(watchedPage.expired());
    EXPECT_EQ(watchedPage.lock()->saves, 0);
    device().advance(0.05);
    EXPECT_TRUE(watchedPage.expired());
}

TEST_F(RunLoopTest, EachTurnEndsWithTheObserversOnceTheOutermostDeliveryReturns)
{
    Process& springboard = device().launch("com.apple.springboard");
    Process& settings = device().launch("com.apple.Preferences");
    device::Subscription observed;
    settings.run([&] { observed = settings.runLoop().observeTurnEnd(record("turn end")); });
    runs.clear();

    // A delivery, a timer, a nested delivery into the same process (one turn), a delivery
    // into another process that does not end this one's turn.
    settings.run(record("touch"));
    settings.run([&] { device::performAfter(0.1, record("timer")); });
    device().advance(0.1);
    settings.run([&] {
        settings.run(record("nested"));
        springboard.run(record("other process"));
        runs.push_back("outer done");
    });
    const std::vector<std::string> expected { "touch@0 in com.apple.Preferences",
        "turn end@0 in com.apple.Preferences", "turn end@0 in com.apple.Preferences",
        "timer@0.1 in com.apple.Preferences", "turn end@0.1 in com.apple.Preferences",
        "nested@0.1 in com.apple.Preferences", "other process@0.1 in com.apple.springboard",
        "outer done", "turn end@0.1 in com.apple.Preferences" };
    EXPECT_EQ(runs, expected);

    // An ended registration is not called again.
    runs.clear();
    observed.cancel();
    settings.run([] {});
    EXPECT_TRUE(runs.empty());

    // A launch is a turn of the new process: what its libraries and the application set up
    // is committed before anything else happens.
    std::vector<std::string> launchTurns;
    device().registerLibrary("Observer", [&](Process& process) {
        process.runLoop()
            .observeTurnEnd([&] { launchTurns.push_back(Process::current().bundleIdentifier()); })
            .release();
    });
    device().launch("com.apple.mobileslideshow");
    EXPECT_EQ(launchTurns, std::vector<std::string> { "com.apple.mobileslideshow" });
}

TEST_F(RunLoopTest, AnEndlessChainIsAClearErrorNotAHang)
{
    Process& settings = device().launch("com.apple.Preferences");
    std::function<void()> again = [&] { device::performAfter(0, again); };
    settings.run(again);
    try {
        device().runUntilIdle();
        FAIL() << "expected the step bound to stop the chain";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("did not become idle"), std::string::npos);
    }
    EXPECT_THROW(device().advance(-1), std::invalid_argument);
    EXPECT_THROW(device::performAfter(0, [] {}), std::logic_error); // no current process
}

TEST_F(RunLoopTest, RealTimePumpAdvancesTheClockByWallTimeWithoutSleepingForReal)
{
    using Clock = device::RealTimePump::Clock;
    using std::chrono::milliseconds;
    Clock::time_point wall {};
    std::vector<Clock::duration> sleeps;
    device::RealTimePump pump(
        device(), [&] { return wall; },
        [&](Clock::duration duration) {
            sleeps.push_back(duration);
            wall += duration;
        });

    Process& settings = device().launch("com.apple.Preferences");
    settings.runLoop().performAfter(0.025, record("due"));

    wall += milliseconds(20);
    pump.pumpOnce();
    EXPECT_NEAR(device().now(), 0.020, 1e-9);
    EXPECT_TRUE(runs.empty());

    pump.pumpFor(milliseconds(100));
    EXPECT_EQ(runs, std::vector<std::string> { "due@0.025 in com.apple.Preferences" });
    EXPECT_NEAR(device().now(), 0.120, 1e-9);
    // It woke for the due work, then at most every 10 ms.
    ASSERT_FALSE(sleeps.empty());
    EXPECT_EQ(sleeps.front(), milliseconds(5));
    for (Clock::duration slept : sleeps)
        EXPECT_LE(slept, milliseconds(10));
}

} // namespace
