/*
 * Runs the camera page: a drawn viewfinder above a bar with the shutter and the image well. Taking
 * a photo writes a generated picture to the camera roll and shows it in the well, while a tap on
 * the well or a left swipe presents the album. Several actions go out as runtime messages, and the
 * functions registered in defineMethods do the work, so a replaced method takes effect for callers
 * inside the page too. The well is made with the view, so code that needs it goes through
 * imageWell.
 */
#include "apps/PLCameraPageController.h"

#include "apps/CameraAlbumController.h"
#include "apps/CameraArtwork.h"
#include "apps/PLCameraImageWellView.h"
#include "apps/PLPhoneCameraPageController.h"
#include "apps/PhotoLibraryClasses.h"
#include "device/Device.h"
#include "device/Process.h"
#include "runtime/Message.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CameraRoll.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/View.h"

namespace apps {

namespace {

// The size of a picture the camera takes.
constexpr gfx::Size photoSize { 240, 320 };

// An unchecked cast: the methods using it must be defined only on this class or ones derived from
// it.
PLCameraPageController& page(runtime::Object& object)
{
    return static_cast<PLCameraPageController&>(object);
}

// The number in a picture's path ("IMG_0007.PNG" is 7), for the artwork.
int numberOf(const std::string& path)
{
    int number = 0;
    // Only the file name is scanned, so digits in folder names do not count; a path without a
    // slash is scanned whole, as npos plus one wraps to zero. For "IMG_0007.PNG" the zeros leave 0
    // and the 7 gives 7. A name without digits gives 0.
    for (char c : path.substr(path.rfind('/') + 1)) {
        if (c >= '0' && c <= '9')
            number = number * 10 + (c - '0');
    }
    return number;
}

} // namespace

void PLCameraPageController::defineMethods(runtime::Class& cls)
{
    runtime::defineMethod<void()>(
        cls, "applicationDidResume", [](runtime::Object& self) { page(self).refreshThumbnail(); });
    runtime::defineMethod<void()>(
        cls, "_setupSwipeGesture", [](runtime::Object& self) { page(self).setupSwipeGesture(); });
    runtime::defineMethod<void(bool)>(
        cls, "_enableSwipeToCameraRoll:", [](runtime::Object& self, bool enable) {
            PLCameraPageController& controller = page(self);
            // Remembered even when there is no recognizer yet; setupSwipeGesture applies it on
            // creating one.
            controller.m_swipeEnabled = enable;
            if (controller.m_swipe)
                controller.m_swipe->setEnabled(enable);
        });
    runtime::defineMethod<void(bool, bool)>(cls, "dismissCameraAlbumAnimated:forSuspension:",
        [](runtime::Object& self, bool animated, bool) {
            PLCameraPageController& controller = page(self);
            // Only the album is dismissed; another presented controller stays. The suspension flag
            // does not alter the result.
            if (auto album = controller.presentedViewController();
                album && album->isKindOfClass("CameraAlbumController"))
                controller.dismissViewControllerAnimated(animated);
        });
}

std::shared_ptr<PLCameraPageController> PLCameraPageController::make()
{
    // Only the exact model name "iPad" gets the base page; every other model gets the phone's.
    if (device::Process::current().device().config().model == "iPad")
        return std::make_shared<PLCameraPageController>();
    return std::make_shared<PLPhoneCameraPageController>();
}

PLCameraPageController::PLCameraPageController()
{
    setObjectClass(cameraClass("PLCameraPageController"));
    setTitle("Camera");
    // The page hears the application come back to the front as long as it lives.
    m_resumeObserver = device::Process::current().notificationCenter().addObserver(
        ui::Application::didBecomeActiveNotification, [this](const device::Notification&) {
            // Holds the page until the handler ends, even if its last other owner lets go
            // meanwhile. It also requires the page to be owned by a shared pointer, as make
            // provides.
            auto keep = shared_from_this();
            applicationDidResume();
        });
}

PLCameraPageController::~PLCameraPageController() = default;

void PLCameraPageController::loadView()
{
    ui::ViewController::loadView();
    auto root = view();
    root->setBackgroundColor(gfx::Color::black());
    const gfx::Rect bounds = root->bounds();
    const double barHeight = 96;

    // The viewfinder shows the picture the shutter would take now.
    auto finder = ui::ImageView::create({ 0, 0, bounds.width(), bounds.height() - barHeight });
    const std::string next
        = ui::CameraRoll::nextPhotoPath(device::Process::current().device().fileSystem());
    finder->setImage(ui::Image::withBitmap(
        CameraArtwork::photo({ bounds.width(), bounds.height() - barHeight }, numberOf(next))
            .toImage(),
        "viewfinder"));
    root->addSubview(finder);

    auto bar = ui::View::create({ 0, bounds.height() - barHeight, bounds.width(), barHeight });
    bar->setBackgroundColor(gfx::Color::white(0.12));
    root->addSubview(bar);

    // Centred in the bar: half of the width 120 is 60, and (96 - 44) / 2 puts the top at 26.
    auto shutter = ui::Button::create(
        ui::ButtonType::RoundedRect, { bounds.width() / 2 - 60, (barHeight - 44) / 2, 120, 44 });
    shutter->setTitle(shutterTitle);
    // The page owns the view holding these buttons, so their actions keep only a weak pointer to
    // it; a strong one would be a cycle.
    std::weak_ptr<ViewController> weak = weak_from_this();
    shutter->addAction(ui::ControlEvent::TouchUpInside, [weak] {
        if (auto self = std::static_pointer_cast<PLCameraPageController>(weak.lock()))
            self->takePhoto();
    });
    bar->addSubview(shutter);

    m_well = PLCameraImageWellView::create({ 12, (barHeight - PLCameraImageWellView::size) / 2,
        PLCameraImageWellView::size, PLCameraImageWellView::size });
    m_well->addAction(ui::ControlEvent::TouchUpInside, [weak] {
        if (auto self = std::static_pointer_cast<PLCameraPageController>(weak.lock()))
            self->presentCameraAlbum();
    });
    bar->addSubview(m_well);
}

std::shared_ptr<PLCameraImageWellView> PLCameraPageController::imageWell()
{
    // Asking for the view loads it if needed, and loadView creates the well. Without this the well
    // could still be null when a resume arrives before the page was shown.
    view();
    return m_well;
}

void PLCameraPageController::viewWillAppear(bool)
{
    // Photos may have come or gone while the page was hidden, so the well is refreshed at each
    // appearance.
    refreshThumbnail();
}

void PLCameraPageController::viewDidAppear(bool)
{
    // Sent at every appearance; setupSwipeGesture itself sees to it that only one recognizer is
    // added.
    runtime::send<void()>(*this, "_setupSwipeGesture");
}

void PLCameraPageController::refreshThumbnail()
{
    const std::string newest
        = ui::CameraRoll::newestPhotoPath(device::Process::current().device().fileSystem());
    // An empty path means there is no photo, and null then empties the well.
    imageWell()->setThumbnailImage(
        newest.empty() ? nullptr : ui::Image::withContentsOfFile(newest));
}

void PLCameraPageController::setupSwipeGesture()
{
    if (m_swipe)
        return;
    std::weak_ptr<ViewController> weak = weak_from_this();
    m_swipe = ui::SwipeGestureRecognizer::create(ui::SwipeDirection::Left, [weak] {
        if (auto self = std::static_pointer_cast<PLCameraPageController>(weak.lock()))
            self->presentCameraAlbum();
    });
    // Takes up a setting that came before the recognizer existed.
    m_swipe->setEnabled(m_swipeEnabled);
    view()->addGestureRecognizer(m_swipe);
}

std::string PLCameraPageController::takePhoto()
{
    device::Device& device = device::Process::current().device();
    device::FileSystem& fileSystem = device.fileSystem();
    // The path is chosen once and gives both the file's name and the number the artwork is drawn
    // from.
    const std::string path = ui::CameraRoll::nextPhotoPath(fileSystem);
    // The picture lands whole or not at all, so the album never lists half a file.
    auto png = CameraArtwork::photoPng(photoSize, numberOf(path));
    // The order matters: the picture must be encoded and the folder made before the write, and the
    // first failure skips the rest. The caller then gets an empty path and the well keeps its old
    // picture.
    if (!png || !fileSystem.createDirectories(ui::CameraRoll::folder)
        || !fileSystem.writeFileAtomically(path, *png)) {
        device.log("Camera: cannot save " + path);
        return {};
    }
    imageWell()->setThumbnailImage(ui::Image::withContentsOfFile(path));
    return path;
}

void PLCameraPageController::applicationDidResume()
{
    // The built-in method of this name refreshes the thumbnail, so coming back to the front shows
    // the newest photo.
    runtime::send<void()>(*this, "applicationDidResume");
}

void PLCameraPageController::enableSwipeToCameraRoll(bool enable)
{
    runtime::send<void(bool)>(*this, "_enableSwipeToCameraRoll:", enable);
}

void PLCameraPageController::dismissCameraAlbum(bool animated, bool forSuspension)
{
    runtime::send<void(bool, bool)>(
        *this, "dismissCameraAlbumAnimated:forSuspension:", animated, forSuspension);
}

void PLCameraPageController::presentCameraAlbum()
{
    presentViewController(CameraAlbumController::create(), true);
}

} // namespace apps
