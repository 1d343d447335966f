#include "apps/HomeScreenApp.h"

#include "apps/HomeScreenData.h"
#include "apps/HomeScreenView.h"
#include "apps/InstalledApplications.h"
#include "apps/PhotoLibraryClasses.h"
#include "apps/SBIconController.h"
#include "apps/SpringBoardClasses.h"
#include "apps/StandInApplication.h"
#include "device/Device.h"
#include "device/Process.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace apps {

void HomeScreenApp::install(device::Device& device)
{
    // Every installed application can be started from its icon.
    if (auto installed = InstalledApplications::read(device.fileSystem())) {
        for (const InstalledApplication& application : installed->all())
            StandInApplication::install(device, application);
    } else {
        // An unreadable list is only logged; the home screen is registered all the same.
        device.log("SpringBoard: " + installed.error().message);
    }
    device.registerApplication(bundleIdentifier,
        device::Device::Application {
            // The lock screen's camera brings the photo library's camera into the home screen.
            .loadClasses =
                [](device::Process& process) {
                    // These classes go into the runtime of the new process, so a restarted home
                    // screen gets them afresh.
                    registerSpringBoardClasses(process.runtime());
                    registerCameraClasses(process.runtime());
                },
            .didLaunch = [](device::Process& process) { didLaunch(process); },
        });
}

void HomeScreenApp::didLaunch(device::Process& process)
{
    auto window = ui::Window::create();
    auto controller = ui::ViewController::create();
    gfx::Rect frame = window->bounds();
    // The top moves down by the status bar's height and the height shrinks by as much, so the
    // lower edge stays at the window's.
    frame.origin.y = ui::Window::statusBarHeight;
    frame.size.height -= ui::Window::statusBarHeight;
    auto view = HomeScreenView::create(frame, HomeScreenData::builtIn().wallpaperPath);
    controller->setView(view);
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    SBIconController& icons = SBIconController::shared();
    // The view has to be set before relayout, which lays the icons out for it.
    icons.setView(view);
    icons.relayout();
    device::Device& device = process.device();
    // A home screen started while an application is in front must not cover it.
    if (device.frontApplication().empty())
        device.bringToFront(bundleIdentifier);
}

void HomeScreenApp::restart(device::Device& device)
{
    device.restart(bundleIdentifier);
}

} // namespace apps
