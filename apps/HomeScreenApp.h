#pragma once

// The home screen ("com.apple.springboard"): the icons of the installed
// applications on pages, the dock and folders, over the wallpaper (see
// SBIconController, SBIconModel, SBUIController). Its classes are loaded before
// any library, so libraries meant for the home screen can replace its methods;
// at launch it lays its icons out and, when nothing else is, comes to the
// front. Restarting it ends every application, as on the phone.

namespace device {
class Device;
class Process;
} // namespace device

namespace apps {

class HomeScreenApp {
public:
    static constexpr const char* bundleIdentifier = "com.apple.springboard";

    static void install(device::Device& device);

    // Restarts the home screen as the phone does when its display server restarts: every
    // application process ends (the caller's own too, its objects freed once its code has
    // returned, so the caller must touch nothing of its process afterwards) and the home
    // screen starts again when it is installed. The same as device::Device::restart of the
    // home screen's identifier, which is how code that knows nothing of apps/ asks for it.
    static void restart(device::Device& device);

private:
    static void didLaunch(device::Process& process);
};

} // namespace apps
