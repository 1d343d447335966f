#include "apps/LockScreen.h"

#include "apps/SBLockScreenViewController.h"
#include "device/Device.h"
#include "device/Process.h"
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
    std::string coveredApplication;
};

device::Process* homeScreen(device::Device& device)
{
    if (!device.isRegistered(device::Device::homeScreenIdentifier))
        return nullptr;
    return &device.launch(device::Device::homeScreenIdentifier);
}

} // namespace

bool LockScreen::lock(device::Device& device)
{
    device::Process* springBoard = homeScreen(device);
    if (!springBoard)
        return false;
    LockState& state = springBoard->local<LockState>();
    if (state.window)
        return true;
    device::Process* front = device.frontProcess();
    if (front && front != springBoard) {
        state.coveredApplication = front->bundleIdentifier();
        front->run([&] { ui::Driver(front->local<ui::Application>()).pressHome(); });
    }
    device.bringToFront(device::Device::homeScreenIdentifier);
    springBoard->run([&] {
        auto window = ui::Window::create();
        window->setWindowLevel(windowLevel);
        window->setRootViewController(std::make_shared<SBLockScreenViewController>());
        window->makeKeyAndVisible();
        state.window = window;
    });
    device.collectTerminated();
    return true;
}

bool LockScreen::unlock(device::Device& device)
{
    device::Process* springBoard = homeScreen(device);
    if (!springBoard)
        return false;
    LockState& state = springBoard->local<LockState>();
    if (!state.window)
        return true;
    springBoard->run([&] {
        auto window = std::move(state.window);
        if (auto controller = window->rootViewController();
            controller && controller->presentedViewController())
            controller->dismissViewControllerAnimated(false);
        window->close();
        // The home screen's own window takes the keyboard back.
        if (auto top = ui::Application::shared().topWindow())
            top->makeKeyAndVisible();
    });
    const std::string covered = std::exchange(state.coveredApplication, {});
    if (device::Process* process = device.process(covered)) {
        device.bringToFront(covered);
        process->run([&] { process->local<ui::Application>().becomeActive(); });
    }
    device.collectTerminated();
    return true;
}

bool LockScreen::isLocked(device::Device& device)
{
    device::Process* springBoard = device.process(device::Device::homeScreenIdentifier);
    return springBoard && springBoard->local<LockState>().window;
}

std::shared_ptr<SBLockScreenViewController> LockScreen::controller(device::Device& device)
{
    device::Process* springBoard = device.process(device::Device::homeScreenIdentifier);
    if (!springBoard)
        return nullptr;
    auto& window = springBoard->local<LockState>().window;
    return window
        ? std::static_pointer_cast<SBLockScreenViewController>(window->rootViewController())
        : nullptr;
}

} // namespace apps
