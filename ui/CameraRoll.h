#pragma once

// The phone's Camera Roll: the pictures the camera saved, in one folder of the device. Pictures
// are named IMG_0001.PNG, IMG_0002.PNG, ... so their names sort in the order they were taken.

#include <string>
#include <vector>

namespace device {
class FileSystem;
}

namespace ui {

class CameraRoll {
public:
    static constexpr const char* folder = "/var/mobile/Media/DCIM/100APPLE";

    // The device paths of the pictures, oldest first; none when the folder is missing.
    static std::vector<std::string> photoPaths(const device::FileSystem& fileSystem);
    // The newest picture's path, or empty.
    static std::string newestPhotoPath(const device::FileSystem& fileSystem);
    // The path the next picture is saved under: one number past the highest in the folder.
    static std::string nextPhotoPath(const device::FileSystem& fileSystem);
};

} // namespace ui
