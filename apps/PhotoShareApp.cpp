/*
 * Registers a windowed application whose page has three buttons: two present an image picker with
 * a different source, the third a mail composer. A picked path travels back through the picker's
 * action, which closes the picker and shows the picture on the page.
 */
#include "apps/PhotoShareApp.h"

#include "apps/ButtonPageController.h"
#include "apps/MFMailComposeViewController.h"
#include "apps/MailClasses.h"
#include "apps/StandInApplication.h"
#include "ui/ImagePickerController.h"

namespace apps {

namespace {

void presentPicker(ButtonPageController& page, ui::ImagePickerController::SourceType source)
{
    auto picker = ui::ImagePickerController::create(source);
    // The action holds the page weakly, so a picker that outlives its page does not keep it alive;
    // a pick made then does nothing.
    std::weak_ptr<ui::ViewController> weak = page.weak_from_this();
    picker->setPickAction([weak](const std::string& path) {
        auto self = std::static_pointer_cast<ButtonPageController>(weak.lock());
        if (!self)
            return;
        // The dismissal is sent to the page, which is the one that presented the picker.
        self->dismissViewControllerAnimated(true);
        self->showPicture(path);
    });
    page.presentViewController(picker, true);
}

} // namespace

void PhotoShareApp::install(device::Device& device)
{
    // Only the composer's classes are handed over for registration, not the album classes.
    StandInApplication::registerWindowed(device, bundleIdentifier, &registerComposerClasses, [] {
        return ButtonPageController::create("PhotoShare",
            {
                { "Take Photo",
                    [](ButtonPageController& page) {
                        presentPicker(page, ui::ImagePickerController::SourceType::Camera);
                    } },
                { "Choose Photo",
                    [](ButtonPageController& page) {
                        presentPicker(page, ui::ImagePickerController::SourceType::PhotoLibrary);
                    } },
                { "Send by Mail",
                    [](ButtonPageController& page) {
                        page.presentViewController(MFMailComposeViewController::create(), true);
                    } },
            });
    });
}

} // namespace apps
