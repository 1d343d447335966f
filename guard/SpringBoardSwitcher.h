#pragma once

// The home screen's app switcher as the guard reaches it: by class name through the runtime of
// the current process, as a library loaded into the home screen finds its private classes.
// Where the classes are not loaded (every process but the home screen) nothing happens.

#include <string>

namespace kestrum {

class SpringBoardSwitcher {
public:
    SpringBoardSwitcher() = delete;

    // Sends the switcher's close box tap for the application's icon view, as a tap on it does;
    // false where there is no switcher or the application has no icon.
    static bool closeApplication(const std::string& bundleIdentifier);
};

} // namespace kestrum
