#pragma once

// The phone's own lock screen (not the product's): a page over everything in the home screen,
// with a button "Camera" (its accessibility label too) that presents the camera page inside the
// home screen, as the phone's lock-screen camera does, and a button "Unlock", the phone's
// slider, which runs the unlock action it is given. LockScreen puts it up and takes it away.
//
// "dismissCameraAlbumAnimated:forSuspension:" (void(bool, bool)) is sent through the runtime:
// sent to the lock screen, it takes away the camera it presents, so whoever guards the camera
// can send it to the controller that presented the camera, here as in the Camera application.

#include "ui/ViewController.h"

#include <functional>

namespace runtime {
class Class;
}

namespace apps {

class SBLockScreenViewController : public ui::ViewController {
public:
    static constexpr const char* cameraLabel = "Camera";
    static constexpr const char* unlockLabel = "Unlock";

    static void defineMethods(runtime::Class& cls);

    SBLockScreenViewController();

    // What the camera button does.
    void openCamera();
    // What the "Unlock" button does; nothing until one is given.
    void setUnlockAction(std::function<void()> action) { m_unlockAction = std::move(action); }

protected:
    void loadView() override;

private:
    std::function<void()> m_unlockAction;
};

} // namespace apps
