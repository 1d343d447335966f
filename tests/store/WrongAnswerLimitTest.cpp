#include "store/WrongAnswerLimit.h"

#include "contracts/Paths.h"
#include "store/WrongAnswerFile.h"
#include "support/DeviceFixture.h"

#include <gtest/gtest.h>

namespace kestrum::testing {
namespace {

using Limit = WrongAnswerLimit;
using Verdict = WrongAnswerFile::Verdict;

TEST(WrongAnswerLimitTest, TheWaitGrowsWithEveryWrongAnswerInARow)
{
    struct Case {
        int wrongInARow;
        double seconds;
    };
    const Case cases[] = {
        { 0, 0 },
        { 4, 0 },
        { 5, 60 },
        { 6, 300 },
        { 7, 900 },
        { 8, 3600 },
        { 9, 3600 },
        { 40, 3600 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrongInARow);
        EXPECT_EQ(Limit::refusalSeconds(c.wrongInARow), c.seconds);
    }
}

TEST(WrongAnswerLimitTest, TheFifthWrongAnswerRefusesForAMinuteAndTheSixthAfterItForFive)
{
    Limit::Count count;
    for (int answer = 1; answer <= 4; ++answer) {
        count = Limit::afterWrongAnswer(count, 10.0 * answer);
        EXPECT_FALSE(Limit::waitLeft(count, 10.0 * answer)) << "answer " << answer;
    }
    count = Limit::afterWrongAnswer(count, 100);
    EXPECT_EQ(Limit::waitLeft(count, 100), 60);
    EXPECT_EQ(Limit::waitLeft(count, 159), 1);
    EXPECT_FALSE(Limit::waitLeft(count, 160)) << "the minute is over";

    count = Limit::afterWrongAnswer(count, 200);
    EXPECT_EQ(Limit::waitLeft(count, 200), 300);
}

TEST(WrongAnswerLimitTest, AClockSetBackNeverMakesTheWaitLongerThanTheCountAllows)
{
    // A wait written by a phone whose clock has since started again from zero.
    Limit::Count count { 5, 10'000 };
    EXPECT_EQ(Limit::waitLeft(count, 0), 60);
    EXPECT_FALSE(Limit::waitLeft(Limit::Count { 2, 10'000 }, 0)) << "below the limit nothing waits";
}

TEST(WrongAnswerLimitTest, TheWaitIsSaidInWholeMinutesRoundedUp)
{
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        { 1, "Try again in 1 minute" },
        { 60, "Try again in 1 minute" },
        { 61, "Try again in 2 minutes" },
        { 300, "Try again in 5 minutes" },
        { 3599.5, "Try again in 60 minutes" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Limit::waitText(c.seconds), c.text) << c.seconds;
}

TEST(WrongAnswerLimitTest, TypingCountsATextOfThePasswordsLengthOrLongerAndNoDeletion)
{
    struct Case {
        const char* text;
        const char* replacement;
        const char* password;
        bool answer;
    };
    const Case cases[] = {
        { "12", "3", "1234", false }, // still short of the password
        { "123", "5", "1234", true }, // a guess of its length
        { "1235", "9", "1234", true }, // longer still
        { "123", "4", "1234", false }, // the password itself
        { "12345", "", "1234", false }, // a deletion answers nothing
        { "", "é", "ab", false }, // lengths in characters, not bytes
        { "é", "€", "ab", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + "+" + c.replacement);
        EXPECT_EQ(Limit::isTypedAnswer(c.text, c.replacement, c.password), c.answer);
    }
}

class WrongAnswerFileTest : public testsupport::DeviceTest {
protected:
    WrongAnswerFile answers() { return WrongAnswerFile(device()); }

    void answerWrong(int times)
    {
        for (int i = 0; i < times; ++i)
            ASSERT_EQ(answers().judge([] { return false; }), Verdict::Wrong);
    }
};

TEST_F(WrongAnswerFileTest, WhileRefusedTheAnswerIsNotLookedAtAndTheDeviceClockEndsTheWait)
{
    answerWrong(5);
    bool looked = false;
    auto look = [&looked] {
        looked = true;
        return true;
    };
    EXPECT_EQ(answers().judge(look), Verdict::Refused);
    EXPECT_FALSE(looked) << "not even the right answer is checked while refused";

    device().advance(59);
    EXPECT_EQ(answers().judge(look), Verdict::Refused);
    device().advance(1);
    EXPECT_EQ(answers().judge(look), Verdict::Right);
    EXPECT_TRUE(looked);
    EXPECT_FALSE(fs().exists(paths::wrongAnswersFile)) << "a right answer starts again";
    answerWrong(4);
    EXPECT_FALSE(answers().waitLeft());
}

TEST_F(WrongAnswerFileTest, TheCountOutlivesTheObjectsThatKeptItAndEachWaitIsLonger)
{
    answerWrong(5);
    device().advance(60);
    answerWrong(1);
    EXPECT_EQ(WrongAnswerFile(device()).waitLeft(), 300);
    EXPECT_EQ(answers().read().wrongInARow, 6);
    device().advance(300);
    answerWrong(1);
    EXPECT_EQ(answers().waitLeft(), 900);
}

TEST_F(WrongAnswerFileTest, AFileThatCannotBeReadCountsNothingAndIsWrittenOver)
{
    for (const char* junk : { "", "not a property list", "<plist><array/></plist>" }) {
        SCOPED_TRACE(junk);
        std::string text(junk);
        ASSERT_TRUE(fs().writeFileAtomically(
            paths::wrongAnswersFile, foundation::Data(text.begin(), text.end())));
        EXPECT_EQ(answers().read(), WrongAnswerLimit::Count {});
        answerWrong(1);
        EXPECT_EQ(answers().read().wrongInARow, 1);
    }
}

} // namespace
} // namespace kestrum::testing
