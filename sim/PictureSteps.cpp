#include "sim/PictureSteps.h"

#include "apps/LockScreen.h"
#include "apps/PLCameraImageWellView.h"
#include "device/Device.h"
#include "device/Process.h"
#include "sim/Step.h"
#include "sim/StepContext.h"
#include "ui/Application.h"
#include "ui/Driver.h"
#include "ui/Image.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <functional>

namespace sim {

namespace {

StepResult swipe(StepContext&, const Step& step, ui::Application& application)
{
    auto direction = ui::swipeDirectionNamed(step.argument(0));
    auto swiped = ui::Driver(application).swipe(*direction);
    return swiped ? StepResult::done() : StepResult::failed(swiped.message);
}

StepResult lockScreen(StepContext& context, const Step& step, bool lock)
{
    device::Device& device = context.device();
    const bool done = lock ? apps::LockScreen::lock(device) : apps::LockScreen::unlock(device);
    if (!done)
        return StepResult::failed("'" + step.name + "' needs the home screen; the device has none");
    device.runUntilIdle();
    return StepResult::done();
}

// The controllers the front window's root controller presents, the nearest first: what it
// presents, what that presents, and so on.
std::vector<std::shared_ptr<ui::ViewController>> presentedChain(ui::Application& application)
{
    std::vector<std::shared_ptr<ui::ViewController>> chain;
    auto window = application.topWindow();
    if (!window || !window->rootViewController())
        return chain;
    for (auto presented = window->rootViewController()->presentedViewController(); presented;
         presented = presented->presentedViewController()) {
        if (!chain.empty() && chain.back() == presented)
            break;
        chain.push_back(presented);
    }
    return chain;
}

StepResult expectPresented(
    StepContext&, const Step& step, ui::Application& application, bool presented)
{
    const std::string& className = step.argument(0);
    std::string names;
    bool found = false;
    for (const auto& controller : presentedChain(application)) {
        names += (names.empty() ? "" : ", ") + controller->className();
        found = found || controller->isKindOfClass(className);
    }
    if (found == presented)
        return StepResult::done();
    return StepResult::failed(
        found ? "a " + className + " is presented" : "no " + className + " is presented", className,
        "presented: " + (names.empty() ? std::string("(nothing)") : names));
}

// The camera's image well in the front window, or null.
std::shared_ptr<apps::PLCameraImageWellView> imageWell(ui::View& view)
{
    if (auto* well = dynamic_cast<apps::PLCameraImageWellView*>(&view))
        return std::static_pointer_cast<apps::PLCameraImageWellView>(well->shared_from_this());
    for (const auto& subview : view.subviews()) {
        if (auto found = imageWell(*subview))
            return found;
    }
    return nullptr;
}

StepResult expectThumbnail(StepContext&, const Step& step, ui::Application& application)
{
    auto window = application.topWindow();
    auto well = window ? imageWell(*window) : nullptr;
    if (!well)
        return StepResult::failed("no camera image well is on screen");
    auto image = well->thumbnailImage();
    const std::string shown = image ? image->path() : std::string("(no picture)");
    if (shown == step.argument(0))
        return StepResult::done();
    return StepResult::failed("the image well shows another picture", step.argument(0), shown);
}

StepResult postLocal(StepContext& context, const Step& step)
{
    device::Process* process = context.device().process(step.argument(0));
    if (!process)
        return StepResult::failed(step.argument(0) + " is not running");
    process->run([&] { process->notificationCenter().post(step.argument(1)); });
    context.device().runUntilIdle();
    return StepResult::done();
}

} // namespace

std::vector<StepEntry> PictureSteps::entries()
{
    using Kind = ParameterKind;
    const Parameter className { "CLASS" };
    return {
        { { "swipe",
              { { "left|right|up|down", Kind::Choice, { "left", "right", "up", "down" } } } },
            "A swipe across the front window; the frontmost view that takes a swipe that way "
            "acts (the camera page's swipe to the left opens the camera album).",
            onFrontApplication(swipe) },
        { { "lock-screen" },
            "Locks the phone: the application in front goes to the background and the phone's "
            "own lock screen, with its \"Camera\" button, covers the home screen.",
            withArguments<lockScreen, true> },
        { { "unlock-screen" },
            "Unlocks the phone: the lock screen (and its camera) goes and the application it "
            "covered comes back.",
            withArguments<lockScreen, false> },
        { { "expect presented", { className } },
            "The front window's root controller presents, itself or through what it presents, "
            "a controller of that class or a subclass.",
            onFrontApplication(withArguments<expectPresented, true>) },
        { { "expect not-presented", { className } },
            "Nothing the front window's root controller presents is of that class or a "
            "subclass.",
            onFrontApplication(withArguments<expectPresented, false>) },
        { { "expect thumbnail", { { "PATH", Kind::DevicePath } } },
            "The camera's image well in the front window shows the picture at that device path.",
            onFrontApplication(expectThumbnail) },
        { { "post-local", { { "BUNDLE-ID" }, { "NAME" } } },
            "Posts an in-process notification by name inside that running application.",
            postLocal },
    };
}

} // namespace sim
