#include "LockedPageTest.h"
#include "pane/model/LockEntryChanges.h"
#include "store/SettingsKeys.h"
#include "support/Snapshot.h"
#include "ui/Renderer.h"

namespace panetest {
namespace {

namespace Key = kestrum::SettingsKey;
using kestrum::LockEntryChanges;

using LockedPageSnapshotTest = LockedPageTest;

// The page as the owner meets it under the black bar: the locked rows, editing, the custom
// badge on the row with its own password, a folder, and one row showing its "Unlock" button.
TEST_F(LockedPageSnapshotTest, TheLockedRowsWithOneUnlockButton)
{
    writeListFile({ app("Camera", "com.apple.camera"), app("Mail", "com.apple.mobilemail"),
        app("Notes", "com.apple.mobilenotes"),
        folder("Utilities", { "com.apple.calculator", "com.apple.mobilenotes" }) });
    auto page = openLockedPage({ { Key::Identifiers,
        Value::array({ LockEntryChanges::entry("com.apple.camera", "1234", false),
            LockEntryChanges::entry("com.apple.mobilenotes", "2468", false),
            LockEntryChanges::entry("Utilities", "1234", true),
            LockEntryChanges::entry("com.apple.mobilemail", "1234", false) }) } });
    ASSERT_TRUE(page);
    advance(0.5);
    ASSERT_TRUE(driver().tapEditingControl("Mail"));
    EXPECT_TRUE(testsupport::matchesGolden(
        ui::Renderer::renderScreen(application()), testsupport::goldenPath("pane", "locked-page")));
}

} // namespace
} // namespace panetest
