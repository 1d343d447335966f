/*
 * Locks and unlocks the phone by showing and closing a window in the home screen's process. The
 * state lives in that process's local storage, and a non-null window there is what counts as
 * locked. Locking records the application in front before sending it away; unlocking takes that
 * record out and activates the application if it still runs. The queries look only at a running
 * home screen and do not launch one.
 */
#include "apps/LockScreen.h"

#include "apps/SBLockScreenViewController.h"
#include "apps/SBUIController.h"
#include "device/Device.h"
#include "device/Process.h"
#include "device/RunLoop.h"
#include "ui/Application.h"
#include "ui/Driver.h"
#include "ui/Window.h"

#include <string>
#include <utility>

namespace apps {

namespace {

// The home screen's lock: the window while locked and the application it covered.
struct LockState {
    std::shared_ptr<ui::Window> window;
    // An identifier and not a process pointer, since the application may end while the screen is
    // locked.
    std::string coveredApplication;
};

foundation::Error noHomeScreen()
{
    return { "the phone has no home screen to show its lock screen" };
}

// The home screen's process, started when it is not running; null when it is not installed.
device::Process* homeScreen(device::Device& device)
{
    // Checked first, so launch is asked only for a registered home screen.
    if (!device.isRegistered(device::Device::homeScreenIdentifier))
        return nullptr;
    return &device.launch(device::Device::homeScreenIdentifier);
}

} // namespace

foundation::Result<void> LockScreen::lock(device::Device& device)
{
    device::Process* springBoard = homeScreen(device);
    if (!springBoard)
        return noHomeScreen();
    LockState& state = springBoard->local<LockState>();
    // Tested before the front application is sent away, so a second lock leaves the window and the
    // covered application as they are.
    if (state.window)
        return foundation::Error { "the screen is locked already" };
    device::Process* front = device.frontProcess();
    // With the home screen itself in front nothing is recorded, and unlocking then has nothing to
    // bring back.
    if (front && front != springBoard) {
        state.coveredApplication = front->bundleIdentifier();
        // Runs inside the front process because the application object is local to it.
        front->run([&] { ui::Driver(front->local<ui::Application>()).pressHome(); });
    }
    device.bringToFront(device::Device::homeScreenIdentifier);
    springBoard->run([&] {
        auto page = std::make_shared<SBLockScreenViewController>();
        // The page's "Unlock" unlocks at the next turn, once its touch is over.
        page->setUnlockAction(
            [&device] { device::performAfter(0, [&device] { LockScreen::unlock(device); }); });
        auto window = ui::Window::create();
        window->setWindowLevel(windowLevel);
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        // Stored before the notifications go out, so an observer asking isLocked hears true.
        state.window = window;
        device.darwinCenter().post(lockCompleteNotification);
        device.darwinCenter().post(lockStateNotification);
    });
    device.collectTerminated();
    return {};
}

foundation::Result<void> LockScreen::unlock(device::Device& device)
{
    if (!device.isRegistered(device::Device::homeScreenIdentifier))
        return noHomeScreen();
    if (!isLocked(device))
        return foundation::Error { "the screen is not locked" };
    device::Process* springBoard = device.process(device::Device::homeScreenIdentifier);
    LockState& state = springBoard->local<LockState>();
    springBoard->run([&] {
        // Moving the window out makes isLocked false before the notification below, while the
        // local variable keeps the window alive until it is closed.
        auto window = std::move(state.window);
        if (auto controller = window->rootViewController();
            controller && controller->presentedViewController())
            controller->dismissViewControllerAnimated(false);
        window->close();
        // The home screen's own window takes the keyboard back.
        if (auto top = ui::Application::shared().topWindow())
            top->makeKeyAndVisible();
        device.darwinCenter().post(lockStateNotification);
        // What it covered comes back the way every application comes forward.
        const std::string covered = std::exchange(state.coveredApplication, {});
        // The exchange has emptied the record, so the next lock starts clean. An application that
        // ended meanwhile is not relaunched.
        if (device.process(covered) != nullptr)
            SBUIController::shared().activateApplication(covered);
    });
    device.collectTerminated();
    return {};
}

bool LockScreen::isLocked(device::Device& device)
{
    device::Process* springBoard = device.process(device::Device::homeScreenIdentifier);
    return springBoard && springBoard->local<LockState>().window;
}

std::string LockScreen::coveredApplication(device::Device& device)
{
    device::Process* springBoard = device.process(device::Device::homeScreenIdentifier);
    if (!springBoard || !springBoard->local<LockState>().window)
        return {};
    const std::string& covered = springBoard->local<LockState>().coveredApplication;
    // The record may outlast its application, so it is checked against the running processes.
    return device.process(covered) ? covered : std::string();
}

std::shared_ptr<SBLockScreenViewController> LockScreen::controller(device::Device& device)
{
    device::Process* springBoard = device.process(device::Device::homeScreenIdentifier);
    if (!springBoard)
        return nullptr;
    auto& window = springBoard->local<LockState>().window;
    // The cast holds because lock gives the window a root of exactly this type.
    return window
        ? std::static_pointer_cast<SBLockScreenViewController>(window->rootViewController())
        : nullptr;
}

} // namespace apps
