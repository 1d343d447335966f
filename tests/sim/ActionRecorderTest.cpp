#include "sim/serve/ActionRecorder.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(ActionRecorder, TimeBetweenActionsBecomesWaitsRoundedWithoutDrift)
{
    ActionRecorder recorder;
    recorder.start(10, { "launch com.apple.springboard" });
    recorder.add("tap-at 42 234", 10);
    // Three actions 0.3334 s apart: each wait is rounded against the total written so far.
    recorder.add("home", 10.3334);
    recorder.add("home", 10.6668);
    recorder.add("home", 11.0002);
    EXPECT_EQ(recorder.script(12.5),
        "launch com.apple.springboard\ntap-at 42 234\n"
        "wait 0.333\nhome\nwait 0.334\nhome\nwait 0.333\nhome\n"
        "wait 1.5\n");
}

TEST(ActionRecorder, KeysOfOneWordJoinAndTheirTimeIsWaitedAfter)
{
    ActionRecorder recorder;
    recorder.start(0, {});
    recorder.addTyping("b", 1);
    recorder.addTyping("l", 1.2);
    recorder.addTyping("\"", 1.4);
    recorder.add("return", 1.5);
    recorder.addTyping("x", 1.5);
    EXPECT_EQ(recorder.script(1.5), "wait 1\ntype \"bl\\\"\"\nwait 0.5\nreturn\ntype \"x\"\n");
}

TEST(ActionRecorder, NothingIsWrittenOutsideARecordingAndAStopFreezesTheEnd)
{
    ActionRecorder recorder;
    recorder.add("home", 1);
    EXPECT_TRUE(recorder.isEmpty());
    recorder.start(2, { "# opening" });
    recorder.add("home", 2);
    recorder.stop(3);
    recorder.add("tap-at 1 1", 4);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(recorder.script(100), "# opening\nhome\nwait 1\n");
}

TEST(ActionRecorder, QuotedTextsReadBackAsTheSameWord)
{
    EXPECT_EQ(ActionRecorder::quoted("blue sky"), "\"blue sky\"");
    EXPECT_EQ(ActionRecorder::quoted(R"(a\"b)"), R"("a\\\"b")");
    EXPECT_EQ(ActionRecorder::quoted(""), "\"\"");
}

} // namespace
} // namespace sim
