/*
 * Checks the texts, the buttons and the order of the plain alerts that the earlier editions put
 * up: the gate, the safety-word question, the wrong-answer notices and the change of password
 * type. The first two tests write a finished settings record, open the pane and walk from alert to
 * alert, reading the top one and answering it before the next is expected, so a step left out
 * shifts the ones after it. The last test leaves the pane closed and asks which settings key
 * belongs to which row identifier.
 */
#include "EditionTest.h"
#include "pane/pages/KestrumSettingsController.h"
#include "ui/Driver.h"
#include "ui/TextField.h"

namespace editionstest {

namespace {

class EditionPromptsTest : public EditionTest {
protected:
    // An earlier edition's pane over a set-up record: the gate when it locks itself, else the
    // home list.
    void openSetUp(const std::string& version, bool locksItself)
    {
        prepare(version);
        writeSettings({ { "UniversalPassword", "1234" }, { "SafetyWord", "Secret" },
            { "FirstOpened", "Found" }, { "NewVersion2", "2.2" }, { "NewLock", "NewMethod" },
            { "LockSelf", locksItself }, { "ShowNumbers", true } });
        openPane();
    }

    // The top alert is the platform's plain one with these texts and buttons.
    void expectPlainAlert(const std::string& title, const std::string& message,
        const std::vector<std::string>& buttons)
    {
        auto alert = topAlert();
        // A failed assertion here returns from this helper alone, which keeps the missing alert
        // from being dereferenced; the calling test goes on to its next line.
        ASSERT_TRUE(alert) << "no alert; expected " << title;
        EXPECT_EQ(alert->className(), "UIAlertView");
        EXPECT_EQ(alert->title(), title);
        EXPECT_EQ(alert->message(), message);
        EXPECT_EQ(alert->buttonTitles(), buttons);
    }

    void answer(const std::string& typed, const std::string& button)
    {
        // If typing or tapping fails, the helper returns before device time moves. Otherwise the
        // 0.2 seconds let whatever the answer sets off come up before the next expectation reads
        // the top alert.
        ASSERT_NO_FATAL_FAILURE(testsupport::typeAndTap(typed, button));
        advance(0.2);
    }
};

TEST_F(EditionPromptsTest, GateAndItsForgottenPasswordRoadArePlainAlerts)
{
    for (const char* version : { "4.3", "5.1" }) {
        SCOPED_TRACE(version);
        openSetUp(version, true);
        expectPlainAlert("Enter Your Password", "Please enter your password to access Kestrum Pro.",
            { "Enter", "Forgot Pass" });
        EXPECT_EQ(topAlert()->textFieldAtIndex(0)->placeholder(), "Enter Password");
        EXPECT_FALSE(ui::Driver().tapControl("Back")) << "the gate has no back button";

        // "Cancel" comes first on the gate's safety-word question and returns to the gate.
        answer("", "Forgot Pass");
        expectPlainAlert("Enter Your Safety Word",
            "Please enter your safety word to view your password.", { "Cancel", "Enter" });
        answer("", "Cancel");
        expectPlainAlert("Enter Your Password", "Please enter your password to access Kestrum Pro.",
            { "Enter", "Forgot Pass" });

        answer("", "Forgot Pass");
        answer("Secret", "Enter");
        expectPlainAlert("Correct!", "Your password is:1234", { "Dismiss" });
        answer("", "Dismiss");
        EXPECT_EQ(topAlert()->title(), "Enter Your Password");
        // The right password takes the gate away and uncovers the home list, which the LockAllID
        // row stands for.
        answer("1234", "Enter");
        EXPECT_FALSE(topAlert());
        EXPECT_TRUE(hasRow("LockAllID"));
        // The next version needs a new phone, so the fixture is ended and begun again by hand.
        // After the last round this leaves a fresh, unprepared phone for the framework's own
        // TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(EditionPromptsTest, HomeListQuestionsAndTheirAnswersUseTheEditionsTexts)
{
    openSetUp("5.1", false);
    auto page = rootPage();
    ASSERT_TRUE(page);

    page->changePassword();
    expectPlainAlert(
        "Enter Your Password", "Please enter your password to continue.", { "Enter", "Cancel" });
    answer("99", "Enter");
    expectPlainAlert("Password Error", "Your password is incorrect.", { "Dismiss" });
    answer("", "Dismiss");

    page->forgotPassword();
    expectPlainAlert("Enter Your Safety Word", "Please enter your safety word to continue.",
        { "Enter", "Cancel" });
    answer("Wrong", "Enter");
    expectPlainAlert("Safety Word Error", "Your safety word is incorrect.", { "Dismiss" });
    answer("", "Dismiss");
    page->forgotPassword();
    answer("Secret", "Enter");
    expectPlainAlert("Correct!", "Your password is:1234", { "Dismiss" });
    answer("", "Dismiss");

    // The password type: the warning, the current password naming the new type, and a new
    // password of a bad length.
    page->setPasswordType(Value(false), *page->specifierForID("NumberPassword"));
    // Switching NumberPassword off asks for the other type, so the password question that follows
    // Continue names "alphabetic".
    expectPlainAlert("Warning!",
        "If you change your password type all of your custom passwords will be removed, so you "
        "will have to set new ones.",
        { "Continue", "Cancel" });
    answer("", "Continue");
    expectPlainAlert("Enter Your Password",
        "Please enter your password to change your password to alphabetic.", { "Enter", "Cancel" });
    answer("1234", "Enter");
    expectPlainAlert(
        "Enter New Password", "Please enter your new password.", { "Enter", "Cancel" });
    // One character is below the lower bound of 2, so the new password is refused and the stored
    // "1234" must survive.
    answer("x", "Enter");
    expectPlainAlert(
        "Password Error!", "Your password must be between 2 and 15 characters", { "Dismiss" });
    EXPECT_EQ(setting("UniversalPassword"), Value("1234"));
}

TEST_F(EditionPromptsTest, OtherSettingsPageHandlesItsFourSwitchesAlone)
{
    prepare("5.1");
    launchSettings();
    // With no pane opened in this test, the edition is set directly before the lookup.
    kestrum::PaneEdition::setCurrent(kestrum::PaneEdition::Kind::iOS5);
    struct Case {
        const char* identifier;
        // An empty optional means the other-settings page has no key for that identifier.
        std::optional<std::string_view> key;
    };
    // An identifier and its key may differ, as EnterButton and NoEnterButton do. LockIcon and
    // LockDeletion give no key here because the home page reads and writes them itself.
    const Case cases[] = {
        { "DelayLock", "DelayLock" },
        { "EnterButton", "NoEnterButton" },
        { "LaunchButton", "LaunchButton" },
        { "LockAllFolder", "LockAllFolder" },
        { "LockIcon", std::nullopt },
        { "LockDeletion", std::nullopt },
        { "HideNotifsID", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(kestrum::KestrumSettingsController::keyForSpecifierID(c.identifier), c.key)
            << c.identifier;
}

} // namespace

} // namespace editionstest
