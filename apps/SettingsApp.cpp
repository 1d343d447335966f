#include "apps/SettingsApp.h"

#include "apps/PrefsListController.h"
#include "apps/WallpaperAlbumController.h"
#include "device/Device.h"
#include "device/Process.h"
#include "prefs/Classes.h"
#include "prefs/ControllerFactory.h"
#include "prefs/SettingsNavigation.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace apps {

void SettingsApp::install(device::Device& device, prefs::BundleRegistry bundles)
{
    auto registry = std::make_shared<const prefs::BundleRegistry>(std::move(bundles));
    device.registerApplication(bundleIdentifier,
        device::Device::Application {
            .loadClasses = &SettingsApp::loadClasses,
            .didLaunch =
                [registry](device::Process&) {
                    auto list = std::make_shared<PrefsListController>(registry);
                    list->initForContentSize(prefs::ViewController::standardContentSize());
                    auto navigation = ui::NavigationController::create(list);
                    list->setRootController(navigation);
                    auto window = ui::Window::create();
                    window->setRootViewController(navigation);
                    window->makeKeyAndVisible();
                },
        });
}

void SettingsApp::loadClasses(device::Process& process)
{
    device::Process::Scope scope(process);
    prefs::registerClasses(process.runtime());
    auto& factory = process.local<prefs::ControllerFactory>();
    factory.registerClass("PrefsListController", "PSListController");
    factory.registerClass("WallpaperAlbumController", "PSListController",
        [] { return std::make_shared<WallpaperAlbumController>(); });
}

std::shared_ptr<ui::NavigationController> SettingsApp::rootController()
{
    return prefs::SettingsNavigation::rootController();
}

} // namespace apps
