#pragma once

// The phone's own lock screen (not the product's): a page over everything in the home screen,
// with a button "Camera" (its accessibility label too) that presents the camera page inside the
// home screen, as the phone's lock-screen camera does. LockScreen puts it up and takes it away.
//
// "dismissCameraAlbumAnimated:forSuspension:" (void(bool, bool)) is sent through the runtime:
// sent to the lock screen, it takes away the camera it presents, so whoever guards the camera
// can send it to the controller that presented the camera, here as in the Camera application.

#include "ui/ViewController.h"

namespace runtime {
class Class;
}

namespace apps {

class SBLockScreenViewController : public ui::ViewController {
public:
    static constexpr const char* cameraLabel = "Camera";

    static void defineMethods(runtime::Class& cls);

    SBLockScreenViewController();

    // What the camera button does.
    void openCamera();

protected:
    void loadView() override;
};

} // namespace apps
