#pragma once

// A stand-in for the home screen ("com.apple.springboard"): a process with
// the interface layer's classes and an empty window, so libraries meant for
// the home screen have a process to load into; restarting it ends every
// application, as on the phone.

namespace device {
class Device;
}

namespace apps {

class HomeScreenApp {
public:
    static constexpr const char* bundleIdentifier = "com.apple.springboard";

    static void install(device::Device& device);

    // Restarts the home screen as the phone does when its display server restarts: every
    // application process ends (the caller's own too, its objects freed once its code has
    // returned, so the caller must touch nothing of its process afterwards) and the home
    // screen starts again when it is installed.
    static void restart(device::Device& device);
};

} // namespace apps
