#pragma once

// Puts the guard library on a device, as the product's package does: the library file and its
// filter in the substrate folder, the filter naming the home screen, Settings, Camera and every
// application that links UIKit. registerLibrary() tells a device what loading the library
// runs, once per device session; the device then loads it into each process its filter admits.

#include "foundation/Result.h"

#include <array>

namespace device {
class Device;
class FileSystem;
} // namespace device

namespace kestrum {

class KestrumProPCMInstaller {
public:
    KestrumProPCMInstaller() = delete;

    // What the filter names: bundle identifiers and the framework every application links.
    static constexpr std::array<const char*, 4> filterBundles = { "com.apple.springboard",
        "com.apple.Preferences", "com.apple.camera", "com.apple.UIKit" };

    // Writes both files (replacing them); an error names the first that could not be written.
    static foundation::Result<void> installFiles(device::FileSystem& fileSystem);
    // Registers the library's start (KestrumProPCM_initializer) under its file name, loaded
    // where the files say.
    static void registerLibrary(device::Device& device);
};

} // namespace kestrum
