#pragma once

// PhotoShare ("com.example.photoshare"), an application of another maker that shares pictures:
// "Take Photo" presents a camera picker, "Choose Photo" a Camera Roll picker (the chosen
// picture shows on its page), "Send by Mail" a mail composer. It links the message framework
// but not the photo library's albums: PLFetchingAlbum is not loaded in it.

namespace device {
class Device;
}

namespace apps {

class PhotoShareApp {
public:
    static constexpr const char* bundleIdentifier = "com.example.photoshare";

    // Registers the application with the device.
    static void install(device::Device& device);
};

} // namespace apps
