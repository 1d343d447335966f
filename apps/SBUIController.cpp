#include "apps/SBUIController.h"

#include "apps/SBIconController.h"
#include "apps/SBIconModel.h"
#include "apps/SpringBoardClasses.h"
#include "device/Device.h"
#include "device/Process.h"
#include "runtime/Message.h"
#include "ui/Application.h"
#include "ui/Driver.h"

namespace apps {

SBUIController::SBUIController(device::Process& process)
    : runtime::Object(springBoardClass("SBUIController"))
    , m_process(process)
{
}

SBUIController& SBUIController::shared()
{
    return homeScreenObject<SBUIController>("the interface controller");
}

void SBUIController::defineMethods(runtime::Class& cls)
{
    runtime::defineMethod<void(const std::string&)>(
        cls, "activateApplication:", [](runtime::Object& self, const std::string& identifier) {
            static_cast<SBUIController&>(self).bringForward(identifier);
        });
}

void SBUIController::activateApplication(const std::string& bundleIdentifier)
{
    runtime::send<void(const std::string&)>(*this, "activateApplication:", bundleIdentifier);
}

void SBUIController::bringForward(const std::string& bundleIdentifier)
{
    device::Device& device = m_process.device();
    if (bundleIdentifier == device::Device::homeScreenIdentifier)
        return;
    if (!device.isRegistered(bundleIdentifier)
        && !SBIconModel::shared().applications().find(bundleIdentifier)) {
        device.log("SpringBoard: no application " + bundleIdentifier + " to activate");
        return;
    }
    SBIconController::shared().closeFolder();

    // Another application in front (a start asked while it is up) leaves as with the home
    // button.
    if (device::Process* front = device.frontProcess(); front
        && front->bundleIdentifier() != device::Device::homeScreenIdentifier
        && front->bundleIdentifier() != bundleIdentifier) {
        front->run([&] { ui::Driver(front->local<ui::Application>()).pressHome(); });
    }

    device::Process& process = device.launch(bundleIdentifier);
    device.bringToFront(bundleIdentifier);
    process.run([&] { process.local<ui::Application>().becomeActive(); });
}

} // namespace apps
