#include "CustomPasswordsTest.h"
#include "support/Snapshot.h"
#include "ui/Renderer.h"

namespace panetest {
namespace {

using CustomPasswordsSnapshotTest = CustomPasswordsTest;

// The page as the owner sees it: the identity prompt over the empty page, then the groups of
// the main password and of two custom passwords (one without applications) in editing mode.
TEST_F(CustomPasswordsSnapshotTest, TheIdentityPromptAndTheGroups)
{
    writeListFile({ app("Notes", notes), app("Maps", maps), app("Camera", camera),
        app("calendar", "com.apple.mobilecal") });
    ASSERT_TRUE(openCustomPasswords({
        { "Identifiers",
            Value::array({ lockEntry(notes), lockEntry(maps), lockEntry(camera, "2468"),
                lockEntry("com.apple.mobilecal") }) },
        { "CustomPasswords", Value::array({ "1234", "2468", "55" }) },
    }));
    EXPECT_TRUE(testsupport::matchesGolden(ui::Renderer::renderScreen(application()),
        testsupport::goldenPath("pane", "custom-passwords-identity")));

    enterPassword("1234");
    EXPECT_TRUE(testsupport::matchesGolden(ui::Renderer::renderScreen(application()),
        testsupport::goldenPath("pane", "custom-passwords-groups")));
}

} // namespace
} // namespace panetest
