/*
 * Hands an activation to the home screen by message, after the application in front has been
 * suspended and the home screen brought forward.
 */
#include "apps/ForeignActivation.h"

#include "apps/SBUIController.h"
#include "device/Device.h"
#include "device/Process.h"
#include "runtime/Message.h"
#include "ui/Application.h"
#include "ui/Driver.h"

namespace apps {

bool ForeignActivation::activate(device::Device& device, const std::string& bundleIdentifier)
{
    device::Process* homeScreen = device.process(device::Device::homeScreenIdentifier);
    if (!homeScreen)
        return false;
    if (device::Process* front = device.frontProcess(); front && front != homeScreen) {
        // An application already in front counts as activated, and nothing moves.
        if (front->bundleIdentifier() == bundleIdentifier)
            return true;
        front->run([&] { ui::Driver(front->local<ui::Application>()).pressHome(); });
    }
    device.bringToFront(device::Device::homeScreenIdentifier);
    homeScreen->run([&] {
        // A sent message reaches whatever implementation the class has now, which a direct call
        // would pass by.
        runtime::send<void(const std::string&)>(
            SBUIController::shared(), "activateApplication:", bundleIdentifier);
    });
    device.collectTerminated();
    return true;
}

} // namespace apps
