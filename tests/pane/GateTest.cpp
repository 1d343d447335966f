#include "PaneTest.h"
#include "store/SettingsKeys.h"
#include "ui/Animation.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"

namespace panetest {
namespace {

namespace Key = kestrum::SettingsKey;
using Page = kestrum::KestrumProSettingsAppDelegate;

class GateTest : public PaneTest {
protected:
    // The alert on top when it has the tag, else null.
    std::shared_ptr<ui::AlertView> prompt(int tag)
    {
        auto alert = topAlert();
        return alert && alert->tag() == tag ? alert : nullptr;
    }

    std::string fieldText() { return topAlert()->textFieldAtIndex(0)->text(); }

    void type(const std::string& text)
    {
        auto typed = driver().typeText(text);
        ASSERT_TRUE(typed) << typed.message;
    }

    void tap(const std::string& title)
    {
        auto tapped = driver().tapControl(title);
        ASSERT_TRUE(tapped) << tapped.message;
    }

    std::shared_ptr<ui::View> splash() { return rootPage()->view()->viewWithTag(Page::splashTag); }

    std::shared_ptr<ui::Animation> lastAnimation()
    {
        const auto& animations = application().animations();
        return animations.empty() ? nullptr : animations.back();
    }
};

TEST_F(GateTest, TheRightPasswordShrinksTheSplashAwayAndTheHomeListIsBehindIt)
{
    openGate();
    auto gate = topAlert();
    EXPECT_EQ(gate->className(), "CustomPassAlertViewSettings");
    EXPECT_EQ(gate->title(), "Kestrum Pro");
    EXPECT_EQ(gate->message(), "Please enter your password:");
    EXPECT_EQ(gate->buttonTitles(), (std::vector<std::string> { "Enter", "Forgot Pass" }));
    EXPECT_EQ(gate->textFieldAtIndex(0)->placeholder(), "Enter Password");
    EXPECT_TRUE(gate->textFieldAtIndex(0)->isSecureTextEntry());
    EXPECT_TRUE(rowIdentifiers().empty()) << "the home list comes later";

    advance(0.1);
    ASSERT_TRUE(splash());
    EXPECT_EQ(splash()->frame(), (gfx::Rect { 0, 0, 320, 505 }));
    auto image = std::static_pointer_cast<ui::ImageView>(splash())->image();
    ASSERT_TRUE(image) << "the splash image is in the bundle";
    EXPECT_EQ(image->path(), std::string(kestrum::paths::paneBundle) + "/KestrumProMainImage.png");

    advance(0.8);
    EXPECT_TRUE(hasRow("LockAppsID"));
    EXPECT_EQ(rootPage()->navigationItem()->title(), "Kestrum Pro");

    type("1234");
    tap("Enter");
    EXPECT_FALSE(topAlert());
    EXPECT_FALSE(lastAnimation()) << "the splash goes 0.1 s after the answer";
    advance(0.1);
    auto animation = lastAnimation();
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->name(), "ShrinkAndDisappearKRM");
    EXPECT_DOUBLE_EQ(animation->duration(), 0.4);
    EXPECT_EQ(animation->curve(), ui::AnimationCurve::EaseOut);
    ASSERT_TRUE(splash()) << "the splash stays, invisible";
    EXPECT_EQ(splash()->frame(), (gfx::Rect { 160, 252.5, 0, 0 }));
    EXPECT_EQ(splash()->alpha(), 0);
}

TEST_F(GateTest, AWrongPasswordGivesAFreshGateAndNoMessage)
{
    openGate();
    auto first = topAlert();
    type("12345");
    tap("Enter");
    auto again = prompt(Page::passwordSheetTag);
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    EXPECT_EQ(application().panels().size(), 1u);
    EXPECT_EQ(fieldText(), "");
    // The new gate takes the typing.
    type("1234");
    tap("Enter");
    EXPECT_FALSE(topAlert());
}

struct Keyboard {
    bool showNumbers;
    ui::KeyboardType gate;
};

class GateKeyboardTest : public GateTest, public ::testing::WithParamInterface<Keyboard> { };

TEST_P(GateKeyboardTest, TheGateHasThePasswordTypesKeyboardAndTheSafetyWordAlwaysTheFullOne)
{
    openGate({ { Key::ShowNumbers, GetParam().showNumbers } });
    EXPECT_EQ(topAlert()->textFieldAtIndex(0)->keyboardType(), GetParam().gate);
    tap("Forgot Pass");
    ASSERT_TRUE(prompt(Page::forgotSheetTag));
    EXPECT_EQ(topAlert()->textFieldAtIndex(0)->keyboardType(), ui::KeyboardType::Default);
}

INSTANTIATE_TEST_SUITE_P(Types, GateKeyboardTest,
    ::testing::Values(Keyboard { true, ui::KeyboardType::NumberPad },
        Keyboard { false, ui::KeyboardType::Default }),
    [](const auto& info) { return info.param.showNumbers ? "Numeric" : "Text"; });

// With NoEnterButton the gate opens on the key press that makes the typed text the password.
struct Typing {
    const char* name;
    // Key presses; a press of several characters is a paste, "<" the delete key.
    std::vector<std::string> presses;
    bool opens;
};

class TypingCheckTest : public GateTest, public ::testing::WithParamInterface<Typing> { };

TEST_P(TypingCheckTest, TheTextAsItWasPlusTheKeyIsCompared)
{
    openGate({ { Key::NoEnterButton, true } });
    EXPECT_EQ(topAlert()->buttonTitles(), (std::vector<std::string> { "Forgot Password" }));
    advance(0.1); // the splash is up
    bool opened = false;
    auto field = topAlert()->textFieldAtIndex(0);
    for (const std::string& press : GetParam().presses) {
        ASSERT_FALSE(opened) << "nothing is typed after the gate opened";
        if (press == "<")
            ASSERT_TRUE(driver().deleteBackward());
        else
            ASSERT_TRUE(field->insertText(press));
        opened = !topAlert();
    }
    EXPECT_EQ(opened, GetParam().opens);
    if (opened) {
        ASSERT_TRUE(lastAnimation()) << "the splash goes at once";
        EXPECT_EQ(lastAnimation()->name(), "ShrinkAndDisappearKRM");
    } else {
        EXPECT_TRUE(prompt(Page::passwordSheetTag)) << "a wrong text shows no message";
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, TypingCheckTest,
    ::testing::Values(Typing { "OneAtATime", { "1", "2", "3", "4" }, true },
        Typing { "Wrong", { "1", "2", "3", "5" }, false },
        // The deletion compares "12345", the text before it, so the page stays shut although
        // the field then holds the password.
        Typing { "PastedExtraThenDelete", { "12345", "<" }, false },
        Typing { "CorrectedBeforeTheEnd", { "1", "2", "9", "<", "3", "4" }, true },
        Typing { "Pasted", { "1234" }, true }, Typing { "Unfinished", { "1", "2", "3" }, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GateTest, TheOneButtonGateOnlyAsksForTheSafetyWord)
{
    openGate({ { Key::NoEnterButton, true } });
    tap("Forgot Password");
    EXPECT_TRUE(prompt(Page::forgotSheetTag));
}

TEST_F(GateTest, TheSafetyWordRevealsThePasswordAndLeadsBackToTheGate)
{
    openGate();
    tap("Forgot Pass");
    auto asked = prompt(Page::forgotSheetTag);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->title(), "Enter Your Safety Word");
    EXPECT_EQ(asked->message(), "Please enter your safety word to view your password:");
    EXPECT_EQ(asked->buttonTitles(), (std::vector<std::string> { "Enter", "Cancel" }));
    EXPECT_EQ(asked->textFieldAtIndex(0)->placeholder(), "Enter Safety Word");
    EXPECT_TRUE(asked->textFieldAtIndex(0)->isSecureTextEntry());

    // Compared exactly: another case is asked again, without a message.
    type("secret");
    tap("Enter");
    auto again = prompt(Page::forgotSheetTag);
    ASSERT_TRUE(again);
    EXPECT_NE(again, asked);
    EXPECT_EQ(application().panels().size(), 1u);

    type("Secret");
    tap("Enter");
    auto shown = prompt(Page::showPasswordSheetTag);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), "Correct");
    EXPECT_EQ(shown->message(), "Your password is:1234");
    EXPECT_EQ(shown->buttonTitles(), (std::vector<std::string> { "Dismiss" }));

    // The revealed password does not open the page: the gate is asked again.
    tap("Dismiss");
    ASSERT_TRUE(prompt(Page::passwordSheetTag));
    type("1234");
    tap("Enter");
    EXPECT_FALSE(topAlert());
}

// "(null)" is how a missing value prints; typing it must not stand in for a missing safety word.
TEST_F(GateTest, WithoutAStoredSafetyWordNothingRevealsThePassword)
{
    openGate();
    Page::removeObjectForMyKey(std::string(Key::SafetyWord));
    tap("Forgot Pass");
    type("(null)");
    tap("Enter");
    EXPECT_TRUE(prompt(Page::forgotSheetTag)) << "the safety word is asked again";

    // Nor in the forgot-password row's question.
    rootPage()->forgotPassword();
    type("(null)");
    tap("Enter");
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "Safety Word Error");
}

TEST_F(GateTest, CancellingTheSafetyWordReturnsToTheGate)
{
    openGate();
    tap("Forgot Pass");
    tap("Cancel");
    EXPECT_TRUE(prompt(Page::passwordSheetTag));
}

TEST_F(GateTest, TheBackButtonLeavesThePaneAndTheNextOpeningAsksAgain)
{
    openGate();
    auto gate = topAlert();
    std::shared_ptr<ui::Button> back;
    for (const auto& subview : gate->subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(subview);
            button && button->accessibilityLabel() == "Back")
            back = button;
    }
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame(), (gfx::Rect { 10, 3, 35, 35 }));
    EXPECT_TRUE(back->showsTouchWhenHighlighted());
    ASSERT_TRUE(back->currentImage());
    EXPECT_EQ(
        back->currentImage()->path(), std::string(kestrum::paths::paneBundle) + "/BackImage.png");

    tap("Back");
    EXPECT_FALSE(topAlert());
    EXPECT_FALSE(rootPage());
    EXPECT_EQ(topPage()->navigationItem()->title(), "Settings");
    EXPECT_EQ(settingsNavigation()->navigationBar()->barStyle(), ui::BarStyle::Default);

    openPane();
    EXPECT_TRUE(prompt(Page::passwordSheetTag));
}

struct Recovery {
    const char* name;
    const char* typed;
    const char* button;
    const char* title; // nullptr: nothing is shown
    const char* message;
};

class ForgotPasswordTest : public GateTest, public ::testing::WithParamInterface<Recovery> { };

TEST_P(ForgotPasswordTest, TheHomeListsForgotPasswordRowAnswersInAnInformationPrompt)
{
    openHomeList("1234");
    writeSettings({ { Key::SafetyWord, "Secret" } });
    auto tapped = lists().tapSpecifier("ForgotPasswordID");
    ASSERT_TRUE(tapped) << tapped.message;
    auto asked = prompt(Page::enterPassqTag);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->title(), "Enter Your Safety Word");
    EXPECT_EQ(asked->message(), "Please enter your safety word to continue:");

    type(GetParam().typed);
    tap(GetParam().button);
    if (GetParam().title == nullptr) {
        EXPECT_FALSE(topAlert());
        return;
    }
    auto answer = topAlert();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->title(), GetParam().title);
    EXPECT_EQ(answer->message(), GetParam().message);
    EXPECT_EQ(answer->buttonTitles(), (std::vector<std::string> { "Dismiss" }));
    // An information prompt has no answer: dismissing it shows nothing more.
    tap("Dismiss");
    EXPECT_FALSE(topAlert());
}

INSTANTIATE_TEST_SUITE_P(Answers, ForgotPasswordTest,
    ::testing::Values(Recovery { "Right", "Secret", "Enter", "Correct", "Your password is: 1234" },
        Recovery {
            "Wrong", "secret", "Enter", "Safety Word Error", "Your safety word is incorrect." },
        Recovery { "Cancelled", "Secret", "Cancel", nullptr, nullptr }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace panetest
