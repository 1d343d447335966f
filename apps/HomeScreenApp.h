#pragma once

// A stand-in for the home screen ("com.apple.springboard"): a process with
// the interface layer's classes and an empty window, so libraries meant for
// the home screen have a process to load into.

namespace device {
class Device;
}

namespace apps {

class HomeScreenApp {
public:
    static constexpr const char* bundleIdentifier = "com.apple.springboard";

    static void install(device::Device& device);
};

} // namespace apps
