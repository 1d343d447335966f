#include "apps/StandInApplication.h"

#include "apps/AlbumsApp.h"
#include "apps/ButtonPageController.h"
#include "apps/CameraApp.h"
#include "apps/InstalledApplication.h"
#include "apps/MailApp.h"
#include "apps/PhotoShareApp.h"
#include "apps/PhotosApp.h"
#include "device/Device.h"
#include "device/Process.h"
#include "ui/Classes.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <string_view>
#include <utility>

namespace apps {

namespace {

// The applications with stand-ins of their own.
constexpr std::pair<std::string_view, void (*)(device::Device&)> ownStandIns[] = {
    { CameraApp::bundleIdentifier, &CameraApp::install },
    { PhotosApp::bundleIdentifier, &PhotosApp::install },
    { MailApp::bundleIdentifier, &MailApp::install },
    { PhotoShareApp::bundleIdentifier, &PhotoShareApp::install },
    { AlbumsApp::bundleIdentifier, &AlbumsApp::install },
};

} // namespace

void StandInApplication::install(device::Device& device, const InstalledApplication& application)
{
    if (device.isRegistered(application.bundleIdentifier))
        return;
    for (const auto& [identifier, install] : ownStandIns) {
        if (identifier == application.bundleIdentifier) {
            install(device);
            return;
        }
    }
    registerWindowed(device, application.bundleIdentifier, &ui::registerClasses,
        [name = application.name] { return ButtonPageController::create(name, {}); });
}

void StandInApplication::registerWindowed(device::Device& device,
    const std::string& bundleIdentifier, void (*loadClasses)(runtime::Runtime&),
    std::function<std::shared_ptr<ui::ViewController>()> makeRoot)
{
    device.registerApplication(bundleIdentifier,
        device::Device::Application {
            .loadClasses
            = [loadClasses](device::Process& process) { loadClasses(process.runtime()); },
            .didLaunch =
                [makeRoot = std::move(makeRoot)](device::Process&) {
                    auto window = ui::Window::create();
                    window->setRootViewController(makeRoot());
                    window->makeKeyAndVisible();
                },
        });
}

} // namespace apps
