#include "apps/HomeScreenApp.h"

#include "device/Device.h"
#include "device/Process.h"
#include "ui/Classes.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace apps {

void HomeScreenApp::install(device::Device& device)
{
    device.registerApplication(bundleIdentifier,
        device::Device::Application {
            .loadClasses = [](device::Process& process) { ui::registerClasses(process.runtime()); },
            .didLaunch =
                [](device::Process&) {
                    auto window = ui::Window::create();
                    window->setRootViewController(ui::ViewController::create());
                    window->makeKeyAndVisible();
                },
        });
}

void HomeScreenApp::restart(device::Device& device)
{
    device.terminateAll();
    if (device.isRegistered(bundleIdentifier))
        device.launch(bundleIdentifier);
}

} // namespace apps
