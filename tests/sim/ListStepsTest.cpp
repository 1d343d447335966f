#include "RunnerTest.h"
#include "device/Device.h"
#include "device/Process.h"
#include "prefs/ListController.h"
#include "prefs/Specifier.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

#include <fstream>
#include <gtest/gtest.h>

namespace sim {
namespace {

using simtest::Outcome;

// A list page, one per process: a switch "LockSelf" near the top, a static row, many plain
// rows, and a switch "Far" below the first screen. The switches keep their own values.
class Lists {
public:
    static constexpr const char* identifier = "com.example.lists";

    static void registerOn(device::Device& device)
    {
        device.registerApplication(
            identifier, [](device::Process& process) { process.local<Lists>().show(); });
    }

    void show()
    {
        auto page = std::make_shared<prefs::ListController>();
        page->initForContentSize(prefs::ViewController::standardContentSize());
        prefs::ListController::Specifiers rows {
            prefs::Specifier::create("Lock Self", prefs::CellKind::Switch, "LockSelf"),
            prefs::Specifier::create("About", prefs::CellKind::StaticText, "AboutID"),
        };
        for (int index = 0; index < 30; ++index)
            rows.push_back(prefs::Specifier::create(
                "Row " + std::to_string(index), prefs::CellKind::StaticText));
        rows.push_back(prefs::Specifier::create("Far Away", prefs::CellKind::Switch, "Far"));
        page->setSpecifiers(rows);
        m_navigation = ui::NavigationController::create(page);
        page->setRootController(m_navigation);
        m_window = ui::Window::create();
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
    }

private:
    std::shared_ptr<ui::NavigationController> m_navigation;
    std::shared_ptr<ui::Window> m_window;
};

class ListStepsTest : public simtest::RunnerTest {
protected:
    void SetUp() override
    {
        RunnerTest::SetUp();
        Lists::registerOn(device());
    }
};

TEST_F(ListStepsTest, SwitchesAndRowsBySpecifierId)
{
    EXPECT_EQ(play(R"(launch com.example.lists
expect row LockSelf
expect row "Far"
expect no-row Missing
expect switch LockSelf off
switch LockSelf on
expect switch LockSelf on
switch LockSelf on
expect switch LockSelf on
switch LockSelf off
expect switch LockSelf off
expect switch Far off
switch Far on
expect switch Far on
)"),
        Outcome::Passed)
        << err();
}

TEST_F(ListStepsTest, FailuresNameTheRowsOfThePage)
{
    struct Case {
        std::string step;
        std::vector<std::string> output;
    };
    for (const Case& c : {
             Case { "expect switch LockSelf on",
                 { "expected: on", "found:    off", "| rows: LockSelf \"Lock Self\", AboutID" } },
             Case { "expect switch Missing on", { "  no row Missing on the page" } },
             Case { "expect switch AboutID on", { "  row AboutID has no switch" } },
             Case { "expect no-row LockSelf", { "expected: absent", "found:    present" } },
             Case { "switch Missing on", { "has no row \"Missing\"", "| rows: " } },
             Case { "tap-row AboutID", { "static row", "| pages: \"\"" } },
         }) {
        SCOPED_TRACE(c.step);
        restart();
        EXPECT_EQ(play("launch com.example.lists\n" + c.step + "\n"), Outcome::Failed);
        for (const std::string& part : c.output)
            expectInErr(part);
    }
}

TEST_F(ListStepsTest, ShotWritesTheFrontScreenAsAPictureOrSaysWhyNot)
{
    play("launch com.example.lists\nshot first\n");
    expectInErr("note: no picture first.png, as no --shots folder was named");

    std::filesystem::path folder = root().parent_path() / (root().filename().string() + "-shots");
    std::ostringstream out;
    std::ostringstream err;
    ScenarioRunner runner(device(), { "script", folder / "new", true }, out, err);
    ASSERT_EQ(runner.playText("launch com.example.lists\nshot one\nshot two.v2\n"), Outcome::Passed)
        << err.str();

    ASSERT_EQ(runner.shots().size(), 2u);
    EXPECT_EQ(runner.shots()[0], folder / "new" / "one.png");
    EXPECT_EQ(runner.shots()[1], folder / "new" / "two.v2.png");
    for (const auto& shot : runner.shots()) {
        std::ifstream file(shot, std::ios::binary);
        std::string signature(8, '\0');
        file.read(signature.data(), 8);
        EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n") << shot;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace sim
