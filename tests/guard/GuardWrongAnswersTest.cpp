// The guard's prompt under the wrong-answer limit every password prompt of the product shares:
// the count lives on the device, so a guarded application that is killed and started again
// does not start it over.

#include "GuardTest.h"
#include "contracts/Paths.h"
#include "guard/KestrumProPCDeleteAlert.h"
#include "ui/TextField.h"

namespace guardtest {
namespace {

using kestrum::KestrumProPCDeleteAlert;

class GuardWrongAnswersTest : public GuardTest {
protected:
    // Starts the test process afresh on a record with Photos locked under the main password.
    void startAgain(foundation::Dictionary extra = {})
    {
        device().terminate(plainApp);
        extra["UniversalPassword"] = "1234";
        extra["Identifiers"] = lockEntries({ { "com.apple.mobileslideshow", "1234" } });
        writeSettings(extra);
        enable();
        launch(plainApp);
    }

    // A Photos prompt over a controller that presents a picker, the way the hooks make one.
    std::shared_ptr<KestrumProPCDeleteAlert> promptOverPresentation()
    {
        m_root = showRoot();
        auto presented = std::make_shared<TestController>();
        auto prompt = KestrumProPCDeleteAlert::initWithIsPhotos(true, false, false, false);
        prompt->setPViewControl(m_root);
        m_root->presentViewController(presented, false);
        return prompt;
    }

    bool viewStays() { return m_root->presentedViewController() != nullptr; }

    // The notice after an answer: its title and message; it is dismissed.
    std::pair<std::string, std::string> notice()
    {
        auto alert = topAlert();
        if (!alert)
            return {};
        std::pair<std::string, std::string> shown { alert->title(), alert->message() };
        alert->clickButton(0);
        return shown;
    }

    std::shared_ptr<TestController> m_root;
};

TEST_F(GuardWrongAnswersTest, ButtonModeRefusesEveryAnswerForAMinuteAfterFiveWrongOnes)
{
    for (int wrong = 1; wrong <= 5; ++wrong) {
        startAgain({ { "LaunchButton", true } });
        auto prompt = promptOverPresentation();
        EXPECT_EQ(prompt->message(), "Please enter your password:") << wrong;
        prompt->passField()->typeText("0000");
        prompt->clickButton(1);
        EXPECT_EQ(notice().first, "Wrong Password!");
    }

    startAgain({ { "LaunchButton", true } });
    auto refused = promptOverPresentation();
    EXPECT_EQ(refused->message(), "Try again in 1 minute");
    refused->passField()->typeText("1234");
    refused->clickButton(1);
    EXPECT_FALSE(viewStays()) << "the right password is not even looked at";
    EXPECT_EQ(notice(),
        (std::pair<std::string, std::string> { "Too Many Attempts", "Try again in 1 minute" }));

    device().advance(60);
    auto taken = promptOverPresentation();
    EXPECT_EQ(taken->message(), "Please enter your password:");
    taken->passField()->typeText("1234");
    taken->clickButton(1);
    EXPECT_TRUE(viewStays());
    EXPECT_FALSE(fs().exists(kestrum::paths::wrongAnswersFile)) << "the count starts again";
}

TEST_F(GuardWrongAnswersTest, TypingModeCountsEveryGuessOfThePasswordsLengthAndThenComparesNothing)
{
    startAgain();
    auto prompt = promptOverPresentation();
    prompt->passField()->typeText("12"); // shorter than the password: no answer yet
    prompt->passField()->typeText("35"); // "1235"
    EXPECT_EQ(prompt->message(), "Please enter your password:");
    prompt->passField()->typeText("6789"); // four more guesses, the last one the fifth
    EXPECT_EQ(prompt->message(), "Try again in 1 minute");

    auto refused = promptOverPresentation();
    refused->passField()->typeText("1234");
    EXPECT_TRUE(refused->isVisible()) << "the password typed while refused closes nothing";

    device().advance(60);
    auto taken = promptOverPresentation();
    taken->passField()->typeText("1234");
    EXPECT_FALSE(taken->isVisible());
    EXPECT_TRUE(viewStays());
}

} // namespace
} // namespace guardtest
