#pragma once

// The Camera application ("com.apple.camera"): the camera page of the device's model
// (PLCameraPageController) as its window's root, with the photo library's camera classes loaded.

namespace device {
class Device;
}

namespace apps {

class CameraApp {
public:
    static constexpr const char* bundleIdentifier = "com.apple.camera";

    // Registers the application with the device.
    static void install(device::Device& device);
};

} // namespace apps
