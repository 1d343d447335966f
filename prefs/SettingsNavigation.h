#pragma once

// How a preference bundle finds the Settings application it is loaded into: the application's
// navigation controller, which holds its own list and every page pushed from it. It is the root
// controller of the application's key window, as the Settings application puts it there at
// launch (a page already on the stack has it as its own rootController() too).

#include <memory>

namespace ui {
class NavigationController;
}

namespace prefs {

class SettingsNavigation {
public:
    // The Settings navigation controller of the current process, or null when the
    // application's window is not up (or its root is no navigation controller).
    static std::shared_ptr<ui::NavigationController> rootController();
};

} // namespace prefs
