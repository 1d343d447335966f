#include "EditionTest.h"
#include "support/Snapshot.h"
#include "ui/Driver.h"
#include "ui/Renderer.h"

namespace editionstest {

namespace {

struct EditionCase {
    const char* version;
    const char* name; // of the goldens
    const char* newVersion2;

    friend void PrintTo(const EditionCase& c, std::ostream* out) { *out << c.version; }
};

class EditionSnapshotTest : public EditionTest, public ::testing::WithParamInterface<EditionCase> {
protected:
    // An earlier edition's pane over a set-up record whose applications were gathered.
    void openSetUp(bool locksItself)
    {
        prepare(GetParam().version);
        writeSettings({ { "UniversalPassword", "1234" }, { "SafetyWord", "Secret" },
            { "FirstOpened", "Found" }, { "NewVersion2", GetParam().newVersion2 },
            { "NewLock", "NewMethod" }, { "LockSelf", locksItself }, { "ShowNumbers", true } });
        openPane();
        advance(0.1);
    }

    void expectScreen(const std::string& what)
    {
        EXPECT_TRUE(
            testsupport::matchesGolden(ui::Renderer::renderScreen(ui::Application::shared()),
                testsupport::goldenPath("editions", what + "-" + GetParam().name)));
    }
};

// The home list with Lock All, Unlock All and the icon and deletion switches.
TEST_P(EditionSnapshotTest, TheHomeList)
{
    openSetUp(false);
    ASSERT_TRUE(hasRow("LockAllID"));
    expectScreen("home-list");
}

// The gate: the platform's plain alert with a password half typed, no back button, no splash.
TEST_P(EditionSnapshotTest, TheGateAsAPlainAlert)
{
    openSetUp(true);
    ASSERT_TRUE(ui::Driver().typeText("12"));
    expectScreen("gate");
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionSnapshotTest,
    ::testing::Values(EditionCase { "4.3", "ios4", "2.1.1" }, EditionCase { "5.1", "ios5", "2.2" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace editionstest
