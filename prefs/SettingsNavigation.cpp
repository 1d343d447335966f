#include "prefs/SettingsNavigation.h"

#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace prefs {

std::shared_ptr<ui::NavigationController> SettingsNavigation::rootController()
{
    auto window = ui::Application::shared().keyWindow();
    if (!window)
        return nullptr;
    return std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController());
}

} // namespace prefs
