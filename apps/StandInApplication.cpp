#include "apps/StandInApplication.h"

#include "apps/InstalledApplication.h"
#include "device/Device.h"
#include "device/Process.h"
#include "ui/Button.h"
#include "ui/Classes.h"
#include "ui/Label.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace apps {

std::vector<std::string> StandInApplication::buttonTitles(const std::string& bundleIdentifier)
{
    if (bundleIdentifier == "com.example.photoshare")
        return { "Take Photo", "Choose Photo", "Send by Mail" };
    if (bundleIdentifier == "com.example.albums")
        return { "Open Album" };
    return {};
}

void StandInApplication::install(device::Device& device, const InstalledApplication& application)
{
    if (device.isRegistered(application.bundleIdentifier))
        return;
    device.registerApplication(application.bundleIdentifier,
        device::Device::Application {
            .loadClasses = [](device::Process& process) { ui::registerClasses(process.runtime()); },
            .didLaunch =
                [name = application.name, buttons = buttonTitles(application.bundleIdentifier)](
                    device::Process&) {
                    auto window = ui::Window::create();
                    auto controller = ui::ViewController::create();
                    controller->setTitle(name);
                    window->setRootViewController(controller);
                    auto view = controller->view();
                    view->setBackgroundColor(gfx::Color::white());
                    const double width = window->frame().width();
                    auto label = ui::Label::create({ 20, 40, width - 40, 30 }, name);
                    label->setTextAlignment(ui::TextAlignment::Center);
                    view->addSubview(label);
                    double y = 120;
                    for (const std::string& title : buttons) {
                        auto button = ui::Button::create(
                            ui::ButtonType::RoundedRect, { 40, y, width - 80, 44 });
                        button->setTitle(title);
                        view->addSubview(button);
                        y += 60;
                    }
                    window->makeKeyAndVisible();
                },
        });
}

} // namespace apps
