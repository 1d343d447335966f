#pragma once

// Albums ("com.example.albums"), an application of another maker that shows the photo library's
// albums: it loads PLFetchingAlbum, and "Open Album" presents the album page (in a navigation
// controller with "Done"), whose loading sets up the album's fetch.

namespace device {
class Device;
}

namespace apps {

class AlbumsApp {
public:
    static constexpr const char* bundleIdentifier = "com.example.albums";

    // Registers the application with the device.
    static void install(device::Device& device);
};

} // namespace apps
