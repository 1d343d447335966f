#include "PaneTest.h"
#include "store/SettingsKeys.h"
#include "support/Snapshot.h"
#include "ui/ImageView.h"
#include "ui/Renderer.h"

namespace panetest {
namespace {

namespace Key = kestrum::SettingsKey;

using GateSnapshotTest = PaneTest;

// The gate as the owner meets it: the custom-drawn prompt (its standard background taken out)
// with a password half typed, over the splash image, under the black bar.
TEST_F(GateSnapshotTest, TheGateOverTheSplashImage)
{
    openGate();
    advance(0.1);
    ASSERT_TRUE(driver().typeText("12"));
    EXPECT_TRUE(testsupport::matchesGolden(ui::Renderer::renderScreen(application()),
        testsupport::goldenPath("pane", "gate-over-splash")));

    auto background = std::dynamic_pointer_cast<ui::ImageView>(topAlert()->subviews().front());
    ASSERT_TRUE(background);
    EXPECT_FALSE(background->image()) << "the standard alert background is taken out";
}

// The home list with the count badges of its rows.
TEST_F(GateSnapshotTest, TheHomeListWithItsCounts)
{
    launchSettings();
    writeSettings({ { Key::Identifiers,
                        Value::array({ Value::dict({ { "BundleID", "com.apple.camera" },
                                           { "Password", "1234" }, { "IsFolder", false } }),
                            Value::dict({ { "BundleID", "com.apple.mobilemail" },
                                { "Password", "1234" }, { "IsFolder", false } }) }) },
        { Key::HiddenApplications, Value::array() } });
    openHomeList();
    advance(0.1);
    EXPECT_TRUE(testsupport::matchesGolden(
        ui::Renderer::renderScreen(application()), testsupport::goldenPath("pane", "home-list")));
}

} // namespace
} // namespace panetest
