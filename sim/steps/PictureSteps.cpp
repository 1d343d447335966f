/*
 * Carries out and checks swipes, presented controllers, the camera's image well and the surround
 * of an alert, mostly by walking the view or controller tree of the application in front.
 * onFrontApplication adapts those functions to the table by supplying that application.
 * `post-local` is the exception: it names its application and works on the device directly. The
 * expectations collect what they saw along the way, so that a failure can say what was there
 * instead.
 */
#include "sim/steps/PictureSteps.h"

#include "apps/PLCameraImageWellView.h"
#include "device/Device.h"
#include "device/Process.h"
#include "gfx/Surface.h"
#include "sim/steps/Step.h"
#include "sim/steps/StepContext.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/DeviceInfo.h"
#include "ui/Driver.h"
#include "ui/Image.h"
#include "ui/Renderer.h"
#include "ui/ScreenCoverage.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <functional>
#include <optional>
#include <string>

namespace sim {

namespace {

// The direction is dereferenced unchecked, which relies on the table's Choice parameter letting
// through only left, right, up and down. A swipe the driver could not deliver fails with the
// driver's message.
StepResult swipe(StepContext&, const Step& step, ui::Application& application)
{
    auto direction = ui::swipeDirectionNamed(step.argument(0));
    auto swiped = ui::Driver(application).swipe(*direction);
    return swiped ? StepResult::done() : StepResult::failed(swiped.message);
}

// The class of the first view of the tree, depth first, that would take a swipe that way: shown,
// taking touches (it and the views around it) and holding an allowed swipe of that direction.
std::optional<std::string> swipeTaker(ui::View& view, ui::SwipeDirection direction)
{
    // Returning here cuts off the whole subtree, so a recognizer inside a hidden or disabled view
    // does not count even if it is enabled itself. An alpha of 0.009 is taken as invisible, 0.01
    // is not.
    if (view.isHidden() || view.alpha() < 0.01 || !view.isUserInteractionEnabled())
        return std::nullopt;
    // A view's own recognizers are tried before those of its subviews, so the outermost taker is
    // the one named.
    for (const auto& recognizer : view.gestureRecognizers()) {
        if (recognizer->direction() == direction && recognizer->isEnabled())
            return view.className();
    }
    for (const auto& subview : view.subviews()) {
        if (auto taker = swipeTaker(*subview, direction))
            return taker;
    }
    return std::nullopt;
}

// Looks without swiping, so a failing expectation changes nothing on screen.
StepResult expectNoSwipe(StepContext&, const Step& step, ui::Application& application)
{
    // With no window there is nothing to take the swipe, so the expectation holds. Otherwise the
    // layout is brought up to date first, so that the walk sees the current views.
    auto window = application.topWindow();
    if (!window)
        return StepResult::done();
    window->layoutIfNeeded();
    auto taker = swipeTaker(*window, *ui::swipeDirectionNamed(step.argument(0)));
    if (!taker)
        return StepResult::done();
    return StepResult::failed("a swipe " + step.argument(0) + " would be taken", "nothing takes it",
        "taken by " + *taker);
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
        // Stops at a controller that gives itself as the one it presents, which would otherwise
        // repeat forever.
        if (!chain.empty() && chain.back() == presented)
            break;
        chain.push_back(presented);
    }
    return chain;
}

// Serves both `expect presented` and `expect not-presented`. The root controller itself is not
// examined, only what is presented from it.
StepResult expectPresented(
    StepContext&, const Step& step, ui::Application& application, bool presented)
{
    const std::string& className = step.argument(0);
    std::string names;
    bool found = false;
    // The loop goes on after a match, so that names holds the full chain for the message. With an
    // album presenting a mail sheet it lists both class names, nearest first.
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
    // The cast to a plain pointer proves the type, which makes the static cast on the next line
    // valid. Sharing ownership through shared_from_this keeps the well alive for the caller. The
    // search is depth first and ends at the first well.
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
    // A well without an image gets a placeholder text, which then fails the comparison with the
    // expected path and shows up in the message.
    auto image = well->thumbnailImage();
    const std::string shown = image ? image->path() : std::string("(no picture)");
    if (shown == step.argument(0))
        return StepResult::done();
    return StepResult::failed("the image well shows another picture", step.argument(0), shown);
}

// Nothing of the screen shows around the top alert: every point outside its box is black (each
// point of a 2-point grid is looked at, at one pixel a point).
StepResult expectCovered(StepContext&, const Step&, ui::Application& application)
{
    auto panel = application.topPanel();
    // One cast covers two cases: no panel at all, and a panel on top that is not an alert, such as
    // an action sheet.
    if (!dynamic_cast<ui::AlertView*>(panel.get()))
        return StepResult::failed("no alert is shown");
    const ui::ScreenCoverage::Shown shown = ui::ScreenCoverage::around(application, panel->frame());
    // May be empty, and is dereferenced only further down, where at least one point is known to
    // show. The int casts there drop fractions, so 12.5 prints as 12.
    const std::optional<gfx::Point> first = shown.first;
    if (shown.points == 0)
        return StepResult::done();
    return StepResult::failed("the screen shows around the alert", "black around the alert",
        std::to_string(shown.points) + " points shown, the first at ("
            + std::to_string(int(first->x)) + ", " + std::to_string(int(first->y)) + ")");
}

// The named application has to be running but need not be in front. Its process is entered for the
// post, so that the notification goes out in that application's own surroundings.
StepResult postLocal(StepContext& context, const Step& step)
{
    device::Process* process = context.device().process(step.argument(0));
    if (!process)
        return StepResult::failed(step.argument(0) + " is not running");
    process->run([&] { process->notificationCenter().post(step.argument(1)); });
    // Lets the work set off by the post finish, so that the next step sees its effects.
    context.device().runUntilIdle();
    return StepResult::done();
}

} // namespace

// withArguments fixes the trailing bool of expectPresented, so one function serves a step and its
// opposite. The directions listed here are what allow swipe and expectNoSwipe to dereference the
// parsed direction without a check.
std::vector<StepEntry> PictureSteps::entries()
{
    using Kind = ParameterKind;
    const Parameter className { "CLASS" };
    const Parameter direction { "left|right|up|down", Kind::Choice,
        { "left", "right", "up", "down" } };
    return {
        { { "swipe", { direction } },
            "A swipe across the front window; the frontmost view that takes a swipe that way "
            "acts (the camera page's swipe to the left opens the camera album).",
            onFrontApplication(swipe) },
        { { "expect no-swipe", { direction } },
            "Nothing on the front window's page takes a swipe that way (the camera's swipe to "
            "the camera roll is off).",
            onFrontApplication(expectNoSwipe) },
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
        { { "expect covered", {} },
            "Nothing of the screen shows around the top alert: every point outside its box is "
            "black (a guard prompt's surround).",
            onFrontApplication(expectCovered) },
        { { "post-local", { { "BUNDLE-ID" }, { "NAME" } } },
            "Posts an in-process notification by name inside that running application.",
            postLocal },
    };
}

} // namespace sim
