/*
 * Builds a locked page with two buttons, and presents or dismisses the camera page over it.
 * openCamera presents the camera; the dismiss message looks at what is presented and takes it away
 * only if it is a camera page. The unlock action is kept in a member and run on a tap.
 */
#include "apps/SBLockScreenViewController.h"

#include "apps/PLCameraPageController.h"
#include "apps/SpringBoardClasses.h"
#include "runtime/Message.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextAlignment.h"
#include "ui/View.h"

namespace apps {

void SBLockScreenViewController::defineMethods(runtime::Class& cls)
{
    runtime::defineMethod<void(bool, bool)>(cls, "dismissCameraAlbumAnimated:forSuspension:",
        [](runtime::Object& self, bool animated, bool) {
            auto& lockScreen = static_cast<SBLockScreenViewController&>(self);
            // With nothing presented, or some other page, the message does nothing. The null test
            // must stay ahead of the class test.
            if (auto camera = lockScreen.presentedViewController();
                camera && camera->isKindOfClass("PLCameraPageController"))
                lockScreen.dismissViewControllerAnimated(animated);
        });
}

SBLockScreenViewController::SBLockScreenViewController()
{
    setObjectClass(springBoardClass("SBLockScreenViewController"));
}

void SBLockScreenViewController::loadView()
{
    ui::ViewController::loadView();
    auto root = view();
    root->setBackgroundColor(gfx::Color::rgb(0.08, 0.1, 0.16));
    const gfx::Rect bounds = root->bounds();
    auto label = ui::Label::create({ 0, 60, bounds.width(), 40 }, "Locked");
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(gfx::Color::white());
    label->setBackgroundColor(gfx::Color::clear());
    root->addSubview(label);
    // The buttons belong to the controller's view, so a strong capture would form a cycle that
    // keeps the controller alive.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Both buttons are 44 high and start 64 above the bottom edge, leaving 20 below; each keeps 14
    // from its side, for the camera 110 - 96 = 14.
    auto unlock
        = ui::Button::create(ui::ButtonType::RoundedRect, { 14, bounds.height() - 64, 150, 44 });
    unlock->setTitle(unlockLabel);
    unlock->setAccessibilityLabel(unlockLabel);
    unlock->addAction(ui::ControlEvent::TouchUpInside, [weak] {
        auto self = std::static_pointer_cast<SBLockScreenViewController>(weak.lock());
        // Read at the tap, so an action set after the page has loaded still runs.
        if (self && self->m_unlockAction)
            self->m_unlockAction();
    });
    root->addSubview(unlock);
    auto camera = ui::Button::create(
        ui::ButtonType::RoundedRect, { bounds.width() - 110, bounds.height() - 64, 96, 44 });
    camera->setTitle(cameraLabel);
    camera->setAccessibilityLabel(cameraLabel);
    camera->addAction(ui::ControlEvent::TouchUpInside, [weak] {
        if (auto self = std::static_pointer_cast<SBLockScreenViewController>(weak.lock()))
            self->openCamera();
    });
    root->addSubview(camera);
}

void SBLockScreenViewController::openCamera()
{
    presentViewController(PLCameraPageController::make(), true);
}

} // namespace apps
