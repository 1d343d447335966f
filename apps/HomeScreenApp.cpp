#include "apps/HomeScreenApp.h"

#include "apps/SBIconController.h"
#include "apps/SpringBoardClasses.h"
#include "device/Device.h"
#include "device/Process.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace apps {

void HomeScreenApp::install(device::Device& device)
{
    device.registerApplication(bundleIdentifier,
        device::Device::Application {
            .loadClasses
            = [](device::Process& process) { registerSpringBoardClasses(process.runtime()); },
            .didLaunch = [](device::Process& process) { didLaunch(process); },
        });
}

void HomeScreenApp::didLaunch(device::Process& process)
{
    auto window = ui::Window::create();
    window->setRootViewController(ui::ViewController::create());
    window->makeKeyAndVisible();
    SBIconController::shared().relayout();
    device::Device& device = process.device();
    if (device.frontApplication().empty())
        device.bringToFront(bundleIdentifier);
}

void HomeScreenApp::restart(device::Device& device)
{
    device.terminateAll();
    if (device.isRegistered(bundleIdentifier))
        device.launch(bundleIdentifier);
}

} // namespace apps
