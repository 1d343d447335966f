#include "RunnerTest.h"
#include "device/Device.h"
#include "device/Process.h"
#include "ui/AlertView.h"
#include "ui/AlertViewDelegate.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace sim {
namespace {

using simtest::Outcome;

// A tiny application, one per process: a navigation page "Home" with a button "Ask" that asks
// "Question"; its "Yes" pushes a page "Next". Tag 7 is a label, tag 8 a hidden label, tag 9
// the text field with the keyboard.
class Asker : public ui::AlertViewDelegate, public std::enable_shared_from_this<Asker> {
public:
    static constexpr const char* identifier = "com.example.asker";

    static void registerOn(device::Device& device)
    {
        device.registerApplication(
            identifier, [](device::Process& process) { process.local<Asker>().show(); });
    }

    void show()
    {
        auto home = ui::ViewController::create();
        home->setTitle("Home");
        m_navigation = ui::NavigationController::create(home);
        m_window = ui::Window::create();
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();

        auto view = home->view();
        auto ask = ui::Button::create(ui::ButtonType::RoundedRect, { 10, 100, 100, 40 });
        ask->setTitle("Ask");
        ask->addAction(ui::ControlEvent::TouchUpInside, [weak = weak_from_this()] {
            ui::AlertView::create("Question", "Sure?", weak, "No", { "Yes" })->show();
        });
        view->addSubview(ask);
        auto shown = ui::Label::create({ 10, 150, 100, 20 }, "hello");
        shown->setTag(7);
        view->addSubview(shown);
        auto hidden = ui::Label::create({ 10, 180, 100, 20 }, "secret");
        hidden->setTag(8);
        hidden->setHidden(true);
        view->addSubview(hidden);
        auto field = ui::TextField::create({ 10, 210, 200, 30 });
        field->setTag(9);
        view->addSubview(field);
        field->becomeFirstResponder();
    }

    void alertViewClickedButtonAtIndex(ui::AlertView&, int index) override
    {
        if (index != 1)
            return;
        auto next = ui::ViewController::create();
        next->setTitle("Next");
        m_navigation->pushViewController(next, false);
    }

private:
    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<ui::NavigationController> m_navigation;
};

class ScreenStepsTest : public simtest::RunnerTest {
protected:
    void SetUp() override
    {
        RunnerTest::SetUp();
        Asker::registerOn(device());
    }

    ui::Application::State askerState()
    {
        return device().process(Asker::identifier)->local<ui::Application>().state();
    }
};

TEST_F(ScreenStepsTest, DrivesAndReadsTheFrontApplication)
{
    EXPECT_EQ(play(R"(launch com.example.asker
expect title "Home"
expect no-alert
expect tag 7 shown "hello"
expect tag 8 hidden
expect tag 99 absent
expect text "hello"
expect text "Ask"
expect no-text "secret"
expect no-text "Question"
type "ab\"c"
delete
expect tag 9 shown "ab\""
tap "Ask"
expect alert "Question"
expect alert "Question" "Sure?"
expect buttons "No" "Yes"
tap "Yes"
expect no-alert
expect title "Next"
expect no-text "hello"
)"),
        Outcome::Passed)
        << err();
}

TEST_F(ScreenStepsTest, FailuresShowTheRelevantPartOfTheScreen)
{
    struct Case {
        std::string steps;
        std::vector<std::string> output;
    };
    for (const Case& c :
        {
            Case { "tap \"Nope\"",
                { "script:2: failed: tap \"Nope\"", "| pages: \"Home\"",
                    "| on screen: \"Ask\" \"hello\" \"Home\"" } },
            Case { "tap-at 300 10", { "nothing takes the touch at (300, 10)" } },
            Case { "expect title \"Other\"",
                { "expected: \"Other\"", "found:    \"Home\"", "| pages: \"Home\"" } },
            Case { "expect alert \"Question\"",
                { "found:    no alert on top", "| no alert or sheet is shown" } },
            Case { "tap Ask\nexpect alert \"Question\" \"Really?\"",
                { "script:3: failed", "expected: \"Question\" \"Really?\"",
                    "found:    \"Question\" \"Sure?\"",
                    R"(| {"class":"UIAlertView","title":"Question","message":"Sure?","buttons":["No","Yes"])" } },
            Case { "tap Ask\nexpect buttons Yes No",
                { "expected: \"Yes\" \"No\"", "found:    \"No\" \"Yes\"" } },
            Case { "tap Ask\nexpect no-alert", { "found:    \"Question\"" } },
            Case { "expect tag 8 shown", { "found:    hidden", "| view: {\"class\":\"UILabel\"" } },
            Case { "expect tag 7 shown \"bye\"", { "found:    shown \"hello\"" } },
            Case { "expect tag 99 shown", { "found:    absent", "| tags on the page: 7, 8, 9" } },
            Case { "expect text secret",
                { "the text \"secret\" on the top page", "expected: shown", "found:    not shown",
                    "| on the page: \"Ask\" \"hello\"" } },
            Case { "expect no-text hello", { "expected: not shown", "found:    shown" } },
        }) {
        SCOPED_TRACE(c.steps);
        restart();
        EXPECT_EQ(play("launch com.example.asker\n" + c.steps + "\n"), Outcome::Failed);
        for (const std::string& part : c.output)
            expectInErr(part);
    }
}

TEST_F(ScreenStepsTest, ScreenStepsNeedAnApplicationInFront)
{
    for (const char* step : { "tap Ask", "expect title \"Home\"", "dump" }) {
        SCOPED_TRACE(step);
        EXPECT_EQ(play(step), Outcome::Failed);
        expectInErr("needs an application in front; launch one first");
    }
    EXPECT_EQ(play("launch com.example.asker\nhome\nexpect no-alert\n"), Outcome::Failed);
    expectInErr("script:3: failed: expect no-alert");
}

TEST_F(ScreenStepsTest, HomeSendsTheApplicationAwayAndLaunchBringsTheSameOneBack)
{
    ASSERT_EQ(play("launch com.example.asker\ntap Ask\nhome\n"), Outcome::Passed) << err();
    EXPECT_EQ(askerState(), ui::Application::State::Background);

    ASSERT_EQ(play("launch com.example.asker\nexpect alert \"Question\"\n"), Outcome::Passed)
        << err();
    EXPECT_EQ(askerState(), ui::Application::State::Active);

    // Launching another application leaves this one through the home screen.
    ASSERT_EQ(play("launch com.example.other\n"), Outcome::Passed) << err();
    EXPECT_EQ(askerState(), ui::Application::State::Background);
}

TEST_F(ScreenStepsTest, DumpPrintsTheFrontScreenAsJson)
{
    ASSERT_EQ(play("launch com.example.asker\ntap Ask\ndump\n"), Outcome::Passed) << err();

    std::string text = out();
    auto json = nlohmann::json::parse(text.substr(0, text.rfind("script:")));
    EXPECT_EQ(json["state"], "active");
    EXPECT_EQ(json["panels"][0]["title"], "Question");
}

} // namespace
} // namespace sim
