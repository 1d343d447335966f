#include "PaneTest.h"
#include "support/Snapshot.h"
#include "ui/Renderer.h"

namespace panetest {
namespace {

using SetupSnapshotTest = PaneTest;

// The form as the owner sees it once the number pad is set up, with the safety word and the
// password typed (both masked), and again under the panel of a pending save.
TEST_F(SetupSnapshotTest, TheSetupPageAndItsSavingPanel)
{
    openPane();
    ASSERT_TRUE(lists().tapSpecifier("Setup"));
    advance(0.5);
    for (const auto& [id, text] :
        { std::pair { "SafetyWordID", "secret" }, std::pair { "PasswordID", "1234" } }) {
        ASSERT_TRUE(lists().tapSpecifier(id));
        ASSERT_TRUE(driver().typeText(text));
    }
    EXPECT_TRUE(testsupport::matchesGolden(
        ui::Renderer::renderScreen(application()), testsupport::goldenPath("pane", "setup-page")));

    ASSERT_TRUE(driver().tapControl("Save"));
    EXPECT_TRUE(testsupport::matchesGolden(ui::Renderer::renderScreen(application()),
        testsupport::goldenPath("pane", "setup-saving")));
}

} // namespace
} // namespace panetest
