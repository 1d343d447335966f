#pragma once

// The camera's page: the viewfinder, the shutter button "Take Photo" and the image well
// (PLCameraImageWellView). The shutter saves a new picture (CameraArtwork) into the Camera Roll
// and shows it in the well; a tap on the well, or a swipe to the left while the page allows it,
// presents the camera album (CameraAlbumController) over the page.
//
// Sent through the runtime, so a library can replace them on this class or its subclass:
//   "applicationDidResume"                          void()      each time the application comes
//                                                               back to the front: the well
//                                                               shows the newest picture again
//   "_setupSwipeGesture"                            void()      sent by the page's own
//                                                               viewDidAppear: puts the swipe
//                                                               on the page (once)
//   "_enableSwipeToCameraRoll:"                     void(bool)  allows or stops the swipe
//   "dismissCameraAlbumAnimated:forSuspension:"     void(bool, bool)
//                                                               takes the camera album away
// Every presentation goes through "presentViewController:animated:completion:". The swipe is
// allowed until told otherwise; setting it up never changes whether it is allowed.
//
// iPhone and iPod touch use the subclass PLPhoneCameraPageController (make()).

#include "device/Subscription.h"
#include "ui/ViewController.h"

#include <memory>
#include <string>

namespace runtime {
class Class;
}

namespace ui {
class SwipeGestureRecognizer;
}

namespace apps {

class PLCameraImageWellView;

class PLCameraPageController : public ui::ViewController {
public:
    static constexpr const char* shutterTitle = "Take Photo";

    static void defineMethods(runtime::Class& cls);

    // The page of the current device's model: PLCameraPageController on an iPad, else
    // PLPhoneCameraPageController.
    static std::shared_ptr<PLCameraPageController> make();

    PLCameraPageController();
    ~PLCameraPageController() override;

    // The shutter: saves a new picture and shows it in the well; answers its device path, or
    // empty when it could not be saved (the device's log says why).
    std::string takePhoto();

    // Through the runtime.
    void applicationDidResume();
    void enableSwipeToCameraRoll(bool enable);
    void dismissCameraAlbum(bool animated, bool forSuspension);

    std::shared_ptr<PLCameraImageWellView> imageWell();
    bool isSwipeToCameraRollEnabled() const { return m_swipeEnabled; }
    // Presents the camera album, as the well and the swipe do.
    void presentCameraAlbum();

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void refreshThumbnail();
    void setupSwipeGesture();

    std::shared_ptr<PLCameraImageWellView> m_well;
    std::shared_ptr<ui::SwipeGestureRecognizer> m_swipe;
    bool m_swipeEnabled { true };
    device::Subscription m_resumeObserver;
};

} // namespace apps
