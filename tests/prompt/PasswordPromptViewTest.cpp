#include "prompt/PasswordPromptView.h"

#include "device/Process.h"
#include "prompt/CustomPassAlertViewPCM.h"
#include "prompt/CustomPassAlertViewSettings.h"
#include "runtime/Runtime.h"
#include "support/DeviceFixture.h"
#include "support/Snapshot.h"
#include "ui/AlertViewDelegate.h"
#include "ui/Application.h"
#include "ui/Driver.h"
#include "ui/ImageView.h"
#include "ui/Renderer.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using kestrum::PasswordPromptView;

// Remembers every answer with the text typed into the prompt's field.
struct Answers : ui::AlertViewDelegate {
    struct Answer {
        int index;
        std::string typed;
        bool operator==(const Answer&) const = default;
    };
    std::vector<Answer> answers;

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override
    {
        std::string typed = alert.alertViewStyle() != ui::AlertViewStyle::Default
            ? alert.textFieldAtIndex(0)->text()
            : std::string();
        answers.push_back({ index, typed });
    }
};

// A process of a component that is neither the pane nor the guard, with a screen to show
// prompts over.
class PasswordPromptViewTest : public testsupport::DeviceTest {
protected:
    void SetUp() override
    {
        testsupport::DeviceTest::SetUp();
        m_scope.emplace(device().launch("com.kestrum.prompttest"));
        m_window = ui::Window::create();
        m_window->setRootViewController(ui::ViewController::create());
        m_window->makeKeyAndVisible();
        page = std::make_shared<Answers>();
    }

    void TearDown() override
    {
        m_scope.reset();
        testsupport::DeviceTest::TearDown();
    }

    ui::Application& application() { return ui::Application::shared(); }
    runtime::Runtime& runtime() { return device::Process::current().runtime(); }
    std::shared_ptr<ui::AlertView> topAlert()
    {
        return std::dynamic_pointer_cast<ui::AlertView>(application().topPanel());
    }

    // A password question of a home-screen locker, in the prompt's look.
    std::shared_ptr<PasswordPromptView> lockerPrompt()
    {
        auto prompt = PasswordPromptView::create("ExampleLockerPrompt", "Camera",
            "Please enter your password:", page, { "Enter", "Cancel" });
        prompt->addSecureField("Enter Password", ui::KeyboardType::NumberPad);
        return prompt;
    }

    std::shared_ptr<Answers> page;

private:
    std::optional<device::Process::Scope> m_scope;
    std::shared_ptr<ui::Window> m_window;
};

// The runtime sees the name a prompt is made under, an alert view in every case; a name is
// registered once, by the prompt made first or by the component beforehand.
TEST_F(PasswordPromptViewTest, TheRuntimeSeesTheNameThePromptIsMadeUnder)
{
    struct Case {
        std::string expected;
        std::function<std::shared_ptr<PasswordPromptView>()> make;
    };
    const Case cases[] = {
        { "CustomPassAlertViewSettings",
            [] {
                return kestrum::CustomPassAlertViewSettings::create("t", "m", {}, { "Dismiss" });
            } },
        { "CustomPassAlertViewPCM",
            [] { return kestrum::CustomPassAlertViewPCM::create("t", "m", {}, { "Dismiss" }); } },
        { "ExampleLockerPrompt", [this] { return lockerPrompt(); } },
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.expected);
        EXPECT_EQ(runtime().getClass(entry.expected), nullptr) << "not loaded before";
        auto first = entry.make();
        auto second = entry.make();
        EXPECT_EQ(first->className(), entry.expected);
        EXPECT_TRUE(first->isKindOfClass("UIAlertView"));
        EXPECT_EQ(&first->objectClass(), &second->objectClass()) << "registered once";
    }

    runtime::Class& registered = PasswordPromptView::registerClass(runtime(), "EarlyPrompt");
    auto prompt = PasswordPromptView::create("EarlyPrompt", "t", "m", {}, { "Dismiss" });
    EXPECT_EQ(&prompt->objectClass(), &registered);
}

// Buttons count from 0 in the order given, an answer carries the typed text, and a prompt
// dismissed without an answer reports nothing, whatever the index it is closed with.
TEST_F(PasswordPromptViewTest, AnswersCarryTheTypedTextAndADismissalNone)
{
    auto prompt = lockerPrompt();
    auto field = prompt->textFieldAtIndex(0);
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(field->placeholder(), "Enter Password");
    EXPECT_EQ(field->keyboardType(), ui::KeyboardType::NumberPad);

    prompt->show();
    ui::Driver driver(application());
    ASSERT_TRUE(driver.typeText("1234"));
    ASSERT_TRUE(driver.tapControl("Cancel"));
    EXPECT_EQ(page->answers, (std::vector<Answers::Answer> { { 1, "1234" } }));

    auto again = lockerPrompt();
    again->show();
    again->dismissWithoutAnswer(false);
    EXPECT_EQ(page->answers.size(), 1U) << "no answer for a dismissal";
    EXPECT_EQ(topAlert(), nullptr);
}

// The panel replaces the standard background: its image is taken out when the prompt lays
// out, and the black rounded panel with its border and gloss is drawn in its place.
TEST_F(PasswordPromptViewTest, ThePanelIsDrawnInPlaceOfTheStandardBackground)
{
    auto prompt = lockerPrompt();
    prompt->show();
    EXPECT_TRUE(testsupport::matchesGolden(ui::Renderer::renderScreen(application()),
        testsupport::goldenPath("prompt", "locker-prompt")));
    auto background = std::dynamic_pointer_cast<ui::ImageView>(prompt->subviews().front());
    ASSERT_TRUE(background);
    EXPECT_FALSE(background->image());
}

} // namespace
