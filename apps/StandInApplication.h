#pragma once

// The stand-ins of the installed applications. The picture and mail applications have their own
// (Camera, Photos, Mail, PhotoShare, Albums); every other application is a bare stand-in: a
// window with the application's name.

#include <functional>
#include <memory>
#include <string>

namespace device {
class Device;
class Process;
} // namespace device

namespace runtime {
class Runtime;
}

namespace ui {
class ViewController;
}

namespace apps {

struct InstalledApplication;

class StandInApplication {
public:
    // Registers the application with the device unless something is registered under its
    // bundle identifier already (the Settings application, for one).
    static void install(device::Device& device, const InstalledApplication& application);

    // Registers an application whose frameworks bring `loadClasses` and whose launch shows the
    // controller `makeRoot` makes as its key window's root.
    static void registerWindowed(device::Device& device, const std::string& bundleIdentifier,
        void (*loadClasses)(runtime::Runtime&),
        std::function<std::shared_ptr<ui::ViewController>()> makeRoot);
};

} // namespace apps
