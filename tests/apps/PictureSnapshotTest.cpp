#include "PictureAppsTest.h"
#include "support/Snapshot.h"
#include "ui/Renderer.h"

namespace homescreentest {
namespace {

using PictureSnapshotTest = PictureAppsTest;

// The camera page after two pictures: the viewfinder, the shutter and the well showing the
// second picture.
TEST_F(PictureSnapshotTest, TheCameraPage)
{
    open("com.apple.camera");
    ASSERT_TRUE(tap("Take Photo"));
    ASSERT_TRUE(tap("Take Photo"));
    inFront([] {
        EXPECT_TRUE(
            testsupport::matchesGolden(ui::Renderer::renderScreen(ui::Application::shared()),
                testsupport::goldenPath("apps", "camera-page")));
    });
}

// The camera album's grid of pictures, four to a row.
TEST_F(PictureSnapshotTest, ThePhotoGrid)
{
    open("com.apple.camera");
    for (int shot = 0; shot < 5; ++shot)
        ASSERT_TRUE(tap("Take Photo"));
    ASSERT_TRUE(tap("Camera Roll"));
    inFront([] {
        EXPECT_TRUE(
            testsupport::matchesGolden(ui::Renderer::renderScreen(ui::Application::shared()),
                testsupport::goldenPath("apps", "photo-grid")));
    });
}

// The phone's own lock screen over the home screen, with its "Unlock" and "Camera" buttons.
TEST_F(PictureSnapshotTest, TheLockScreen)
{
    open("com.apple.mobilenotes");
    ASSERT_TRUE(apps::LockScreen::lock(device()));
    inFront([] {
        EXPECT_TRUE(
            testsupport::matchesGolden(ui::Renderer::renderScreen(ui::Application::shared()),
                testsupport::goldenPath("apps", "lock-screen")));
    });
}

} // namespace
} // namespace homescreentest
