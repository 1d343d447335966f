/*
 * Drives alerts and action sheets as a user would, with a driver that taps and types, and asks the
 * application which panel is on top and who has the keyboard. Button choices come back through a
 * delegate that records tag, index and typed text, so a test compares a whole list of answers, and
 * an empty list shows that a panel closed silently. The layout tests measure texts again with
 * gfx::TextLayout and compare the result with the frames the panels chose. SetUp shows one screen,
 * and its controller's view takes the fields and buttons a test adds.
 */
#include "UiTest.h"
#include "gfx/TextLayout.h"
#include "ui/ActionSheet.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/AlertView.h"
#include "ui/AlertViewDelegate.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/TextFieldDelegate.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A page that answers prompts and remembers the answers, with the text of
// the first field when the prompt has one.
struct Answers : ui::AlertViewDelegate, ui::ActionSheetDelegate {
    // typed stays empty for sheets and for alerts in the Default style. The defaulted comparison
    // lets tests compare whole vectors, which checks the number and order of answers too.
    struct Answer {
        int tag;
        int index;
        std::string typed;
        bool operator==(const Answer&) const = default;
    };
    std::vector<Answer> answers;
    // An optional step run inside the callback, while the answered alert is still visible. Left
    // empty, it is skipped.
    std::function<void(ui::AlertView&, int)> then;

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override
    {
        // The style is asked first because a Default alert has no field, and textFieldAtIndex(0)
        // would throw std::out_of_range.
        std::string typed = alert.alertViewStyle() != ui::AlertViewStyle::Default
            ? alert.textFieldAtIndex(0)->text()
            : std::string();
        // Recorded before the hook runs, so the answer is in the list even when the hook shows
        // another prompt.
        answers.push_back({ alert.tag(), index, typed });
        if (then)
            then(alert, index);
    }
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) override
    {
        answers.push_back({ sheet.tag(), index, {} });
    }
};

class AlertTest : public uitest::UiTest {
protected:
    void SetUp() override
    {
        uitest::UiTest::SetUp();
        showScreen();
        page = std::make_shared<Answers>();
    }

    // Builds the password prompt without showing it. There is no cancel title, so the indices
    // follow the list: "Enter" is 0 and "Forgot Pass" is 1. The style has to be set before the
    // field is touched, as the default style has none. Tag 19 marks this prompt in the recorded
    // answers.
    std::shared_ptr<ui::AlertView> gate()
    {
        auto alert = ui::AlertView::create("Kestrum Pro", "Please enter your password:", page,
            std::nullopt, { "Enter", "Forgot Pass" });
        alert->setAlertViewStyle(ui::AlertViewStyle::SecureTextInput);
        alert->textFieldAtIndex(0)->setPlaceholder("Enter Password");
        alert->setTag(19);
        return alert;
    }

    // The fixture's own hold on the delegate; resetting it takes the delegate away from an alert
    // that is already shown.
    std::shared_ptr<Answers> page;
};

TEST_F(AlertTest, AFieldBringsTheKeyboardAndTheAlertSitsAboveIt)
{
    // A field on the page: the letters, 216 points at the foot of the screen, over the button
    // there, which no finger can reach any more; the page stays the front window.
    auto field = ui::TextField::create();
    field->setFrame({ 10, 10, 200, 31 });
    controller->view()->addSubview(field);
    // The button spans y 460 to 500 and the keyboard starts at 568 - 216 = 352, so the button is
    // wholly covered.
    auto low = ui::Button::create(ui::ButtonType::RoundedRect, { 10, 460, 100, 40 });
    low->setTitle("Low");
    controller->view()->addSubview(low);
    EXPECT_EQ(application().keyboard(), nullptr);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_NE(application().keyboard(), nullptr);
    EXPECT_FALSE(application().keyboard()->showsNumberPad());
    EXPECT_EQ(application().keyboardFrame(), (gfx::Rect { 0, 568 - 216, 320, 216 }));
    EXPECT_EQ(application().topWindow(), window);
    auto tapped = driver().tapControl("Low");
    EXPECT_FALSE(tapped);
    EXPECT_NE(tapped.message.find("the keyboard covers"), std::string::npos) << tapped.message;
    EXPECT_FALSE(driver().tapPoint({ 160, 500 }));

    // An alert with a field takes the keyboard (the number pad for type 4) and sits in the room
    // above it; the page's field brings the letters back.
    auto alert = gate();
    // Set before show(), because showing the alert is what gives its field the keyboard.
    alert->textFieldAtIndex(0)->setKeyboardType(ui::KeyboardType::NumberPad);
    alert->show();
    // Brings the frame up to date before its lower edge is compared with the keyboard's top at
    // 352.
    alert->layoutIfNeeded();
    ASSERT_NE(application().keyboard(), nullptr);
    EXPECT_TRUE(application().keyboard()->showsNumberPad());
    EXPECT_LE(alert->frame().maxY(), 568 - 216);
    EXPECT_TRUE(driver().tapControl("Enter"));
    // The page's field has to ask for the keyboard itself, since the prompt's answer had a
    // delegate to handle it.
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(application().keyboard()->showsNumberPad());

    // Giving up the focus removes the keyboard, and the button that could not be reached before
    // can now be tapped.
    field->resignFirstResponder();
    EXPECT_EQ(application().keyboard(), nullptr);
    EXPECT_TRUE(driver().tapControl("Low"));
}

TEST_F(AlertTest, ButtonChoiceAnswersThenCloses)
{
    auto alert = gate();
    alert->show();
    EXPECT_EQ(application().topPanel(), alert);
    ASSERT_TRUE(driver().typeText("1234")) << "the alert's field takes the keyboard when shown";

    // Checks the order from inside the callback: the delegate is told first, and the alert goes
    // away once it returns.
    page->then = [&](ui::AlertView& answered, int) {
        EXPECT_TRUE(answered.isVisible()) << "the answer comes before the alert closes";
    };
    EXPECT_TRUE(driver().tapControl("Enter"));
    EXPECT_EQ(page->answers, (std::vector<Answers::Answer> { { 19, 0, "1234" } }));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(application().topPanel(), nullptr);
    EXPECT_EQ(application().firstResponder(), nullptr);
}

// Indices 0 and 1 belong to buttons and 5 to none, yet the outcome is the same: the alert goes and
// the delegate hears nothing. Code that closes an alert this way must do its follow-up work
// itself.
TEST_F(AlertTest, DismissalWithAnIndexRunsNoAnswer)
{
    for (int index : { 0, 1, 5 }) {
        auto alert = gate();
        alert->show();
        alert->dismissWithClickedButtonIndex(index, false);
        EXPECT_FALSE(alert->isVisible());
    }
    EXPECT_TRUE(page->answers.empty());
    EXPECT_EQ(application().topPanel(), nullptr);
}

TEST_F(AlertTest, ShownAlertLivesUntilItClosesAndItsDelegateMayGo)
{
    // The test's own strong pointer ends with the inner block, so from there on this weak one
    // tells whether the application holds the alert, first while it is shown and then after it has
    // closed.
    std::weak_ptr<ui::AlertView> weak;
    {
        auto alert = gate();
        weak = alert;
        alert->show();
    }
    ASSERT_FALSE(weak.expired()) << "the application keeps a shown alert";
    page.reset();
    EXPECT_TRUE(driver().tapControl("Forgot Pass")) << "no delegate is no crash";
    EXPECT_TRUE(weak.expired());
}

TEST_F(AlertTest, OnlyTheTopPanelTakesTaps)
{
    auto first = gate();
    first->show();
    auto second
        = ui::AlertView::create("Password Error", "Your password is incorrect.", page, "Dismiss");
    // A tag other than the gate's 19, so the two answers can be told apart.
    second->setTag(7);
    second->show();

    EXPECT_FALSE(driver().tapControl("Enter")) << "the covered alert cannot be reached";
    EXPECT_FALSE(driver().tapPoint({ 2, 2 })) << "a tap outside the top alert reaches nothing";
    EXPECT_FALSE(driver().typeText("x")) << "the message alert has no field to type into";
    EXPECT_TRUE(driver().tapControl("Dismiss"));
    EXPECT_EQ(application().topPanel(), first);
    EXPECT_TRUE(driver().typeText("9")) << "the alert below has its keyboard again";

    // A tap on the button's place chooses it, as a finger would.
    const auto& enter = first->buttonViews().at(0);
    // The bounds are in the button's own coordinates and have to be converted, since tapPoint does
    // not know the button.
    gfx::Rect place = enter->convertRectToView(enter->bounds(), nullptr);
    EXPECT_TRUE(driver().tapPoint({ place.midX(), place.midY() }));
    EXPECT_EQ(page->answers, (std::vector<Answers::Answer> { { 7, 0, "" }, { 19, 0, "9" } }));
}

TEST_F(AlertTest, AnswerMayShowTheNextPrompt)
{
    // A wrong password shows a fresh gate from inside the answer.
    std::shared_ptr<ui::AlertView> current = gate();
    // Assigning to current drops the test's hold on the alert being answered, so that alert has to
    // outlive its own callback by other means.
    page->then = [&](ui::AlertView&, int) {
        current = gate();
        current->show();
    };
    current->show();
    driver().typeText("wrong");
    driver().tapControl("Enter");
    // The first gate closes after the hook has shown the second. One panel left, and the new one,
    // means that closing removed the answered alert and not whichever was on top.
    ASSERT_EQ(application().panels().size(), 1u);
    EXPECT_EQ(application().topPanel(), current);
    EXPECT_EQ(current->textFieldAtIndex(0)->text(), "") << "the new gate is empty";
    EXPECT_TRUE(current->textFieldAtIndex(0)->isFirstResponder());
}

// The field that had the keyboard gets it back when the owner answers a notice over it; an
// answer someone handles leaves the keyboard to the handler, and a closed screen gets nothing.
TEST_F(AlertTest, AnsweredNoticeGivesTheKeyboardBack)
{
    auto field = ui::TextField::create({ 20, 80, 280, 31 });
    controller->view()->addSubview(field);
    // Gives the field the keyboard, then covers it with a notice. The alert is returned for the
    // case that closes it without a tap.
    auto focusAndShow = [&](std::weak_ptr<ui::AlertViewDelegate> delegate) {
        EXPECT_TRUE(field->becomeFirstResponder());
        auto alert = ui::AlertView::create("Password Error", "Too short.", delegate, "Dismiss");
        alert->show();
        EXPECT_FALSE(field->isFirstResponder()) << "the notice takes the keyboard";
        return alert;
    };

    // An empty weak pointer as delegate: nobody handles the answer, so the keyboard goes back to
    // the field.
    focusAndShow({});
    ASSERT_TRUE(driver().tapControl("Dismiss"));
    EXPECT_TRUE(field->isFirstResponder());

    focusAndShow(page);
    ASSERT_TRUE(driver().tapControl("Dismiss"));
    EXPECT_FALSE(field->isFirstResponder()) << "the handler decides";

    auto closedUnanswered = focusAndShow({});
    // Closed by code with an index that is no button's, so no answer was given and the keyboard
    // stays away.
    closedUnanswered->dismissWithClickedButtonIndex(5, false);
    EXPECT_FALSE(field->isFirstResponder()) << "only the owner's answer gives it back";

    focusAndShow({});
    // Taken out while the notice is up, so the field that was to get the keyboard back is no
    // longer on the screen when the notice closes.
    field->removeFromSuperview();
    ASSERT_TRUE(driver().tapControl("Dismiss"));
    EXPECT_FALSE(field->isFirstResponder()) << "the field left the screen";
}

TEST_F(AlertTest, TypingMayCloseThePromptBetweenKeys)
{
    // A gate without "Enter" checks every key press and closes itself, without
    // a button choice, once the password is complete.
    struct TypingCheck : ui::TextFieldDelegate {
        // Weak, so that the check does not keep the alert alive.
        std::weak_ptr<ui::AlertView> gate;
        bool shouldChangeCharactersInRange(
            ui::TextField& field, ui::TextRange, const std::string& typed) override
        {
            // The question comes before the character is added: at the second key the field holds
            // "1" and typed is "2", which makes "12". Returning true still lets the character in,
            // so the field reads "12" although the alert has just closed.
            if (field.text() + typed == "12")
                gate.lock()->dismissWithClickedButtonIndex(5, true);
            return true;
        }
    };
    auto alert = ui::AlertView::create(
        "Kestrum Pro", "Please enter your password:", page, std::nullopt, { "Forgot Password" });
    alert->setAlertViewStyle(ui::AlertViewStyle::SecureTextInput);
    auto check = std::make_shared<TypingCheck>();
    check->gate = alert;
    alert->textFieldAtIndex(0)->setDelegate(check);
    alert->show();

    // Three keys are sent but the alert closes on the second, so the third finds no keyboard and
    // the driver reports 2 characters.
    auto typed = driver().typeText("123");
    EXPECT_FALSE(typed);
    EXPECT_EQ(typed.message, "the keyboard went away after 2 characters");
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(alert->textFieldAtIndex(0)->text(), "12");
    EXPECT_TRUE(page->answers.empty());
}

// secure lists the expected fields in order, true for a hidden one. Its size is also the first
// index past the end, which must throw; for Default that is index 0.
TEST_F(AlertTest, TextFieldsFollowTheStyle)
{
    struct Case {
        ui::AlertViewStyle style;
        std::vector<bool> secure;
    };
    const Case cases[] = {
        { ui::AlertViewStyle::Default, {} },
        { ui::AlertViewStyle::SecureTextInput, { true } },
        { ui::AlertViewStyle::PlainTextInput, { false } },
        { ui::AlertViewStyle::LoginAndPasswordInput, { false, true } },
    };
    for (const auto& c : cases) {
        auto alert = ui::AlertView::create("Title", "Message");
        alert->setAlertViewStyle(c.style);
        for (std::size_t index = 0; index < c.secure.size(); ++index)
            EXPECT_EQ(alert->textFieldAtIndex(static_cast<int>(index))->isSecureTextEntry(),
                c.secure[index]);
        EXPECT_THROW(alert->textFieldAtIndex(static_cast<int>(c.secure.size())), std::out_of_range);
    }
}

TEST_F(AlertTest, AddedViewsAreTappableAndTheBackgroundIsAPlainImageView)
{
    auto alert = gate();
    int backs = 0;
    // In the alert's own coordinates the button covers x 10 to 45 and y 3 to 38. The point (20,
    // 15) tapped below lies inside it, so both taps reach the same button and backs ends at 2.
    auto back = ui::Button::create(ui::ButtonType::Custom, { 10, 3, 35, 35 });
    back->setAccessibilityLabel("Back");
    back->addAction(ui::ControlEvent::TouchUpInside, [&] { ++backs; });
    alert->addSubview(back);
    alert->show();

    // What a custom-drawn alert looks for to drop the standard background.
    std::shared_ptr<ui::View> background;
    for (const auto& subview : alert->subviews()) {
        // The class must be exactly this one and the tag still 0; the first such subview in order
        // is taken.
        if (subview->isMemberOfClass("UIImageView") && subview->tag() == 0) {
            background = subview;
            break;
        }
    }
    ASSERT_TRUE(background);
    EXPECT_TRUE(std::static_pointer_cast<ui::ImageView>(background)->image());

    EXPECT_TRUE(driver().tapControl("Back"));
    gfx::Point corner = alert->convertPointToView({ 20, 15 }, nullptr);
    EXPECT_TRUE(driver().tapPoint(corner));
    EXPECT_EQ(backs, 2);
    // An added button is not one of the alert's choices, so tapping it gives no answer and leaves
    // the alert open.
    EXPECT_TRUE(page->answers.empty());
    EXPECT_TRUE(alert->isVisible());
}

TEST_F(AlertTest, MessageHasRoomForEveryLineAsLaidOut)
{
    // Wide letters fill a line with few characters; breaks and long sentences add lines.
    const std::vector<std::string> messages { "", "Wrong password.", std::string(30, 'W'),
        "One\nTwo\nThree",
        "The password protects the settings and every locked application; keep the safety "
        "word somewhere safe, it is the only way back in." };
    for (const auto& message : messages) {
        auto alert = ui::AlertView::create("Kestrum Pro", message, page, "OK");
        alert->show();
        // The subviews come as background, title, message, then the buttons.
        auto label = std::dynamic_pointer_cast<ui::Label>(alert->subviews().at(2));
        ASSERT_TRUE(label);
        gfx::TextLayout::Options wrapped;
        // Measured at the width the label really got, so the lines break in the same places as on
        // the screen.
        wrapped.width = label->frame().width();
        double needed = gfx::TextLayout::measure(message, label->font(), wrapped).height;
        EXPECT_GE(label->frame().height(), needed) << message;
        // The height may exceed the measured one by less than a point, enough for rounding up to a
        // whole point but not for a spare line.
        EXPECT_LT(label->frame().height(), needed + 1) << message << ": no room to spare";
        ASSERT_EQ(alert->buttonViews().size(), 1u);
        EXPECT_GE(alert->buttonViews()[0]->frame().minY(), label->frame().maxY()) << message;
        EXPECT_GE(alert->frame().height(), alert->buttonViews()[0]->frame().maxY()) << message;
        // Closes this alert so that the next message does not open on top of it.
        alert->dismissWithClickedButtonIndex(0, false);
    }
}

TEST_F(AlertTest, SheetTitleHasRoomForEveryLineAndTheSheetGrowsByThem)
{
    const std::vector<std::string> titles { "Would you like to lock Games?",
        "Would you like to unhide all of your hidden applications?",
        "Would you like to lock\nVoice Memos?" };
    std::optional<double> rest; // the sheet's height less its title's: the same for every title
    for (const auto& title : titles) {
        auto sheet = ui::ActionSheet::create(title, page, "Cancel", std::nullopt, { "Lock" });
        sheet->showInView(*controller->view());
        auto label = std::dynamic_pointer_cast<ui::Label>(sheet->subviews().at(0));
        ASSERT_TRUE(label);
        gfx::TextLayout::Options wrapped;
        wrapped.width = label->frame().width();
        double needed = gfx::TextLayout::measure(title, label->font(), wrapped).height;
        EXPECT_GE(label->frame().height(), needed) << title;
        ASSERT_FALSE(sheet->buttonViews().empty());
        EXPECT_GE(sheet->buttonViews()[0]->frame().minY(), label->frame().maxY()) << title;
        // What is left after the title is taken off: the buttons and the gaps. If it is equal for
        // titles of different heights, the sheet grows by exactly the title's height.
        double others = sheet->frame().height() - label->frame().height();
        // The first title has nothing to be compared with; it just sets the value.
        if (rest) {
            EXPECT_EQ(others, *rest) << title;
        }
        rest = others;
        sheet->dismissWithClickedButtonIndex(0, false);
    }
}

// The titles are passed as cancel, destructive, others, but shown as destructive, others, cancel.
// With four buttons that gives index 0 for "Delete" and 3 for "Cancel".
TEST_F(AlertTest, SheetButtonsComeInThePhonesOrder)
{
    auto sheet = ui::ActionSheet::create("Choose", page, "Cancel", "Delete", { "One", "Two" });
    EXPECT_EQ(
        sheet->buttonTitles(), (std::vector<std::string> { "Delete", "One", "Two", "Cancel" }));
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
}

TEST_F(AlertTest, SheetAnswersOrClosesSilently)
{
    auto ask = [&](int tag) {
        // Buttons added one by one keep their order, so "Lock" is 0 and "Cancel" is 1. Marking
        // index 1 as destructive does not move it, as the recorded answers show.
        auto sheet = ui::ActionSheet::create("Would you like to lock Camera?", page);
        sheet->addButtonWithTitle("Lock");
        sheet->addButtonWithTitle("Cancel");
        sheet->setDestructiveButtonIndex(1);
        sheet->setActionSheetStyle(ui::ActionSheetStyle::BlackOpaque);
        sheet->setTag(tag);
        sheet->showInView(*controller->view());
        return sheet;
    };
    auto first = ask(69691);
    EXPECT_EQ(first->shownInView(), controller->view());
    EXPECT_TRUE(driver().tapControl("Cancel"));
    auto second = ask(42042);
    EXPECT_TRUE(driver().tapControl("Lock"));
    auto third = ask(1);
    third->dismissWithClickedButtonIndex(0, false);
    // Two answers for three sheets: the third was closed by code, so its tag is missing. The typed
    // text is empty because sheets have no field.
    EXPECT_EQ(page->answers, (std::vector<Answers::Answer> { { 69691, 1, "" }, { 42042, 0, "" } }));
    EXPECT_EQ(application().topPanel(), nullptr);
}

} // namespace
