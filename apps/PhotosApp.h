#pragma once

// The Photos application ("com.apple.mobileslideshow"): its albums ("Camera Roll") in a
// navigation controller; opening one pushes the album page, which fetches through
// PLFetchingAlbum. It loads the photo library's album classes.

namespace device {
class Device;
}

namespace apps {

class PhotosApp {
public:
    static constexpr const char* bundleIdentifier = "com.apple.mobileslideshow";

    // Registers the application with the device.
    static void install(device::Device& device);
};

} // namespace apps
