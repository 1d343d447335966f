// Repeated wrong answers slow down at every prompt that asks for a password or the safety
// word, with one count shared by Settings and the home screen's locker and kept on the device,
// so that killing Settings does not start it over; and the gate lets nothing of the pane stay
// behind it unless it was answered right.

#include "HomeScreenRoad.h"
#include "PaneTest.h"
#include "contracts/Notifications.h"
#include "device/NotificationCenter.h"
#include "pane/model/PaneNotifications.h"
#include "ui/TextField.h"

namespace panetest {
namespace {

using Page = kestrum::KestrumProSettingsAppDelegate;

// The message that goes with the first wait, which the fifth wrong answer starts.
constexpr const char* oneMinute = "Try again in 1 minute";

// Runs Settings and the home screen's locker on one device, answering the first through answer and
// the second through road, so that a count kept on the device can be seen from both sides.
class WrongAnswerRoadTest : public PaneTest {
protected:
    void SetUp() override
    {
        // The base comes first, because the road reaches the device that the base sets up.
        PaneTest::SetUp();
        road.start();
    }

    void answer(const std::string& text, const std::string& button)
    {
        // An empty text only presses the button, as for Cancel or Forgot Pass.
        if (!text.empty()) {
            ASSERT_TRUE(driver().typeText(text));
        }
        ASSERT_TRUE(driver().tapControl(button));
        // Lets the work started by the button finish, so that the caller reads the prompt that
        // follows and not the one just answered.
        runUntilIdle();
    }

    // The tag and the message of the prompt on top of Settings.
    std::pair<int, std::string> shown()
    {
        // With no prompt the pair is 0 and an empty text, so a comparison fails with readable
        // values instead of going through a null pointer.
        auto alert = topAlert();
        return alert ? std::pair { alert->tag(), alert->message() }
                     : std::pair { 0, std::string() };
    }

    void killSettingsAndOpenThePaneAgain()
    {
        // The process is ended and started anew on the same device, so anything held in its memory
        // is gone and only what the device keeps remains.
        settings.end();
        device().terminate(apps::SettingsApp::bundleIdentifier);
        launchSettings();
        openPane();
    }

    // The lambda looks the device up when it is called; a reference would have to be bound while
    // the fixture is being constructed, before SetUp has run.
    HomeScreenRoad road { [this]() -> device::Device& { return device(); } };
};

TEST_F(WrongAnswerRoadTest, TheGateRefusesEvenTheRightPasswordForAMinuteAfterFiveWrongOnes)
{
    openGate();
    // Four wrong answers bring the prompt back with its usual message; the fifth, after the loop,
    // starts the wait.
    for (int wrong = 1; wrong <= 4; ++wrong) {
        answer("0000", "Enter");
        EXPECT_EQ(shown(),
            (std::pair<int, std::string> { Page::passwordSheetTag, "Please enter your password:" }))
            << wrong;
    }
    answer("0000", "Enter");
    EXPECT_EQ(shown(), (std::pair<int, std::string> { Page::passwordSheetTag, oneMinute }));
    answer("1234", "Enter");
    EXPECT_EQ(shown(), (std::pair<int, std::string> { Page::passwordSheetTag, oneMinute }))
        << "the right password is not looked at";

    killSettingsAndOpenThePaneAgain();
    EXPECT_EQ(shown(), (std::pair<int, std::string> { Page::passwordSheetTag, oneMinute }))
        << "a new Settings process counts on";

    // One minute is enough, so the answer given during the wait did not count as a sixth wrong
    // one, which would have meant five minutes.
    advance(60);
    answer("1234", "Enter");
    EXPECT_FALSE(topAlert()) << "the wait is over: the gate opens";
    EXPECT_FALSE(fs().exists(kestrum::paths::wrongAnswersFile));
}

TEST_F(WrongAnswerRoadTest, TheLockerAndThePaneShareOneCountAndEachWaitIsLonger)
{
    launchSettings();
    writeSettings({ { "UniversalPassword", "1234" }, { "SafetyWord", "Secret" },
        { "FirstOpened", "yes" }, { "LockSelf", true }, { "ShowNumbers", true },
        { "FastLock", true }, { "Identifiers", Value::array({ lockEntry("com.apple.camera") }) } });
    // The locker runs outside the Settings process. A Darwin notification crosses processes, and
    // running until idle lets it be handled before the first icon is tapped.
    darwinPost(kestrum::darwin::updateAllSettings);
    runUntilIdle();

    // Asks for the prompt anew on each call. With no prompt it gives an empty text, which matches
    // none of the expected messages.
    auto lockerSays = [&] {
        auto prompt = road.prompt();
        return prompt ? prompt->message() : std::string();
    };
    road.tapIcon("Camera");
    for (int wrong = 1; wrong <= 3; ++wrong)
        road.answerPrompt("0000", "Open");
    EXPECT_EQ(lockerSays(), "Wrong password, try again:");
    // Cancel does not clear the count: the three wrong answers still stand when the gate adds two.
    road.answerPrompt("", "Cancel");

    device().bringToFront(apps::SettingsApp::bundleIdentifier);
    openPane();
    answer("0000", "Enter");
    answer("0000", "Enter");
    EXPECT_EQ(shown().second, oneMinute) << "three wrong answers at the locker, two here";

    road.pressHome();
    road.tapIcon("Camera");
    EXPECT_EQ(lockerSays(), oneMinute);
    road.answerPrompt("1234", "Open");
    EXPECT_EQ(lockerSays(), oneMinute);
    EXPECT_EQ(device().frontApplication(), HomeScreenRoad::springboard);

    // Sixty seconds end the wait but leave the count at five, so the next wrong answer is the
    // sixth; the 300 seconds further down are the five minutes it brings.
    advance(60);
    road.answerPrompt("0000", "Open");
    EXPECT_EQ(lockerSays(), "Try again in 5 minutes") << "the sixth wrong answer waits longer";
    advance(300);
    road.answerPrompt("1234", "Open");
    EXPECT_EQ(device().frontApplication(), "com.apple.camera");
}

// Without an Enter button the text itself is the answer, taken at each typed key once it has the
// password's four characters or more. The guesses are 1235, then 9999, 99999, 999999 and 9999999,
// and the fifth starts the wait.
TEST_F(WrongAnswerRoadTest, TheTypingGateCountsEveryGuessOfThePasswordsLengthAndThenComparesNothing)
{
    openGate({ { "NoEnterButton", true } });
    ASSERT_TRUE(driver().typeText("12")); // shorter than the password: no answer yet
    ASSERT_TRUE(driver().typeText("35")); // "1235", the first guess
    EXPECT_EQ(shown().second, "Please enter your password:");
    // Five deletions for four characters: the last falls on an empty field and has to be harmless
    // too.
    for (int key = 0; key < 5; ++key)
        ASSERT_TRUE(driver().deleteBackward()) << "deleting answers nothing";
    ASSERT_TRUE(driver().typeText("99999")); // "9999" and "99999" are guesses two and three
    ASSERT_TRUE(driver().typeText("9"));
    EXPECT_EQ(shown().second, "Please enter your password:");
    ASSERT_TRUE(driver().typeText("9")); // the fifth
    EXPECT_EQ(shown().second, oneMinute);

    // The field holds 5 + 1 + 1 characters, so seven deletions empty it.
    for (int key = 0; key < 7; ++key)
        ASSERT_TRUE(driver().deleteBackward());
    ASSERT_TRUE(driver().typeText("1234"));
    EXPECT_EQ(shown().first, Page::passwordSheetTag)
        << "the password typed while refused opens nothing";

    advance(60);
    // This gate's button is tapped as Forgot Password, while the gate with an Enter button has
    // Forgot Pass.
    answer("", "Forgot Password"); // and back from the safety word: a fresh gate
    answer("", "Cancel");
    EXPECT_EQ(shown(),
        (std::pair<int, std::string> { Page::passwordSheetTag, "Please enter your password:" }));
    ASSERT_TRUE(driver().typeText("1234"));
    EXPECT_FALSE(topAlert()) << "the wait is over: the gate opens on the last key";
}

TEST_F(WrongAnswerRoadTest, TheSafetyWordCountsTooAndIsNotComparedWhileRefused)
{
    openGate();
    answer("", "Forgot Pass");
    // Differs from the safety word only in the case of one letter and still counts as wrong.
    for (int wrong = 1; wrong <= 5; ++wrong)
        answer("secret", "Enter"); // the safety word is "Secret"
    EXPECT_EQ(shown(), (std::pair<int, std::string> { Page::forgotSheetTag, oneMinute }));
    answer("Secret", "Enter");
    EXPECT_EQ(shown(), (std::pair<int, std::string> { Page::forgotSheetTag, oneMinute }))
        << "the password is not revealed";
    advance(60);
    answer("Secret", "Enter");
    // Moving on to the sheet that shows the password is the sign that the safety word was
    // accepted.
    EXPECT_EQ(shown().first, Page::showPasswordSheetTag);
}

TEST_F(WrongAnswerRoadTest, TheHomeListsPasswordQuestionsCountAndSayHowLongToWait)
{
    openHomeList();
    // Here a wrong answer ends in an error alert, so the row is tapped again for each guess,
    // whereas the gate's prompt comes back by itself.
    auto askToChange = [&] {
        auto tapped = lists().tapSpecifier("ChangePasswordID");
        ASSERT_TRUE(tapped) << tapped.message;
    };
    for (int wrong = 1; wrong <= 5; ++wrong) {
        askToChange();
        answer("0000", "Enter");
        ASSERT_TRUE(topAlert());
        EXPECT_EQ(topAlert()->message(), "Your password is incorrect.");
        answer("", "Dismiss");
    }
    // During a wait the question itself already says how long to wait, and the right password gets
    // the same text in an error alert.
    askToChange();
    EXPECT_EQ(topAlert()->message(), oneMinute);
    answer("1234", "Enter");
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "Password Error");
    EXPECT_EQ(topAlert()->message(), oneMinute);
    EXPECT_EQ(topPage(), rootPage()) << "the change page is not opened";
}

// --- The gate answered or nothing ---

TEST_F(WrongAnswerRoadTest, AGateClosedWithoutItsRightAnswerLeavesThePane)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> answers; // typed text, button
        bool leaves;
    };
    // Each case stops at a different point. Learning the password through the safety word does not
    // count as answering the gate; in the one case that stays, the password was entered there.
    const Case cases[] = {
        { "the gate", {}, true },
        { "a wrong password", { { "0000", "Enter" } }, true },
        { "the safety word asked", { { "", "Forgot Pass" } }, true },
        { "the password revealed", { { "", "Forgot Pass" }, { "Secret", "Enter" } }, true },
        { "the gate answered", { { "1234", "Enter" } }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openGate();
        for (const auto& [text, button] : c.answers)
            answer(text, button);
        // Takes the prompts down with no button pressed, which the gate has to treat as
        // unanswered.
        device::Process::current().notificationCenter().post(kestrum::notifications::killAlerts);
        advance(1); // past the moment the home list would load behind the gate
        EXPECT_FALSE(topAlert());
        // One comparison covers both outcomes: the page must be gone when leaves is true and still
        // be there when it is false.
        EXPECT_EQ(rootPage() != nullptr, !c.leaves);
        if (c.leaves) {
            EXPECT_EQ(topPage()->className(), "PrefsListController") << "back on Settings' list";
        }
        // Gives the next case a new Settings process. The count on the device outlives it, but the
        // cases give only one wrong answer between them, short of the five that start a wait.
        settings.end();
        device().terminate(apps::SettingsApp::bundleIdentifier);
    }
}

} // namespace
} // namespace panetest
