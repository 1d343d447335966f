#include "UiTest.h"
#include "gfx/Surface.h"
#include "ui/AlertView.h"
#include "ui/CameraRoll.h"
#include "ui/ImagePickerController.h"
#include "ui/PhotoGridView.h"
#include "ui/SwipeGestureRecognizer.h"

#include <string>
#include <vector>

namespace uitest {
namespace {

class PictureTest : public UiTest {
protected:
    // Saves a small picture into the Camera Roll under that name.
    void savePicture(const std::string& name)
    {
        ASSERT_TRUE(fs().createDirectories(ui::CameraRoll::folder));
        auto host = fs().hostPath(std::string(ui::CameraRoll::folder) + "/" + name);
        ASSERT_TRUE(host);
        ASSERT_TRUE(gfx::Surface({ 8, 8 }).writePng(*host));
    }

    static std::string inRoll(const std::string& name)
    {
        return std::string(ui::CameraRoll::folder) + "/" + name;
    }
};

// Only the views in front that take a swipe that way get it, and only while allowed; an alert
// takes every swipe away.
TEST_F(PictureTest, ASwipeGoesToTheFrontmostViewThatTakesItsDirection)
{
    auto screen = showScreen();
    std::vector<std::string> taken;
    auto back = ui::View::create(screen->bounds());
    auto front = ui::View::create({ 0, 0, 100, 100 });
    screen->addSubview(back);
    screen->addSubview(front);
    back->addGestureRecognizer(ui::SwipeGestureRecognizer::create(
        ui::SwipeDirection::Left, [&] { taken.push_back("back left"); }));
    back->addGestureRecognizer(ui::SwipeGestureRecognizer::create(
        ui::SwipeDirection::Up, [&] { taken.push_back("back up"); }));
    auto frontLeft = ui::SwipeGestureRecognizer::create(
        ui::SwipeDirection::Left, [&] { taken.push_back("front left"); });
    front->addGestureRecognizer(frontLeft);

    EXPECT_TRUE(driver().swipe(ui::SwipeDirection::Left));
    EXPECT_TRUE(driver().swipe(ui::SwipeDirection::Up));
    EXPECT_FALSE(driver().swipe(ui::SwipeDirection::Down));
    frontLeft->setEnabled(false);
    EXPECT_TRUE(driver().swipe(ui::SwipeDirection::Left));
    front->setHidden(true);
    frontLeft->setEnabled(true);
    EXPECT_TRUE(driver().swipe(ui::SwipeDirection::Left));
    EXPECT_EQ(
        taken, (std::vector<std::string> { "front left", "back up", "back left", "back left" }));

    auto alert = ui::AlertView::create("Title", "Message", {}, "OK");
    alert->show();
    EXPECT_FALSE(driver().swipe(ui::SwipeDirection::Left));
    EXPECT_EQ(taken.size(), 4u);
}

TEST_F(PictureTest, SwipeDirectionsAreNamedByTheirWords)
{
    for (auto direction : { ui::SwipeDirection::Left, ui::SwipeDirection::Right,
             ui::SwipeDirection::Up, ui::SwipeDirection::Down })
        EXPECT_EQ(ui::swipeDirectionNamed(ui::nameOf(direction)), direction);
    EXPECT_FALSE(ui::swipeDirectionNamed("sideways"));
}

// Pictures are numbered past the highest one, ordered by number, and other files are not
// pictures.
TEST_F(PictureTest, TheCameraRollOrdersPicturesByNumber)
{
    EXPECT_TRUE(ui::CameraRoll::photoPaths(fs()).empty());
    EXPECT_EQ(ui::CameraRoll::nextPhotoPath(fs()), inRoll("IMG_0001.PNG"));
    for (const char* name : { "IMG_0010.PNG", "IMG_0002.PNG", "notes.txt", "IMG_00X1.PNG" })
        savePicture(name);
    EXPECT_EQ(ui::CameraRoll::photoPaths(fs()),
        (std::vector<std::string> { inRoll("IMG_0002.PNG"), inRoll("IMG_0010.PNG") }));
    EXPECT_EQ(ui::CameraRoll::newestPhotoPath(fs()), inRoll("IMG_0010.PNG"));
    EXPECT_EQ(ui::CameraRoll::nextPhotoPath(fs()), inRoll("IMG_0011.PNG"));
    savePicture("IMG_9999.PNG");
    EXPECT_EQ(ui::CameraRoll::nextPhotoPath(fs()), inRoll("IMG_10000.PNG"));
    savePicture("IMG_10000.PNG");
    EXPECT_EQ(ui::CameraRoll::newestPhotoPath(fs()), inRoll("IMG_10000.PNG"))
        << "past 9999 the order is still by number";
}

// The library picker shows the roll's grid and hands the chosen picture on; the camera picker
// shows no grid; "Cancel" dismisses either.
TEST_F(PictureTest, PickersOfBothSources)
{
    savePicture("IMG_0001.PNG");
    savePicture("IMG_0002.PNG");
    showScreen();
    std::string chosen;
    auto library
        = ui::ImagePickerController::create(ui::ImagePickerController::SourceType::PhotoLibrary);
    library->setPickAction([&](const std::string& path) {
        chosen = path;
        controller->dismissViewControllerAnimated(false);
    });
    controller->presentViewController(library, false);
    EXPECT_TRUE(library->isKindOfClass("UINavigationController"));
    EXPECT_EQ(library->className(), "UIImagePickerController");
    ASSERT_TRUE(driver().tapControl("IMG_0002.PNG"));
    EXPECT_EQ(chosen, inRoll("IMG_0002.PNG"));
    EXPECT_FALSE(controller->presentedViewController());

    auto camera = ui::ImagePickerController::create(ui::ImagePickerController::SourceType::Camera);
    controller->presentViewController(camera, false);
    EXPECT_FALSE(driver().tapControl("IMG_0001.PNG")) << "the camera shows no pictures";
    ASSERT_TRUE(driver().tapControl("Cancel"));
    EXPECT_FALSE(controller->presentedViewController());
}

} // namespace
} // namespace uitest
