#pragma once

// The presence of the components outside this repository on a device, as a
// package manager would leave it: the companion's library (which the pane
// requires), the springboard locker's library, and the lighter edition's
// library (which the pane refuses to run beside). A new device is prepared
// with the companion and the locker installed.

#include <string_view>

namespace device {
class Device;
class FileSystem;
} // namespace device

namespace kestrum {

class OutsideComponents {
public:
    enum class Component { Companion, Locker, LiteEdition };

    // Makes a fresh device look like a phone with the companion and the locker installed.
    static void prepareNewDevice(device::Device&);

    // Installing creates the component's library file (with its folders);
    // uninstalling removes it. Both answer whether the device now shows the
    // requested state.
    static bool install(device::FileSystem&, Component);
    static bool uninstall(device::FileSystem&, Component);
    static bool isInstalled(const device::FileSystem&, Component);

    // The device path of the component's library file.
    static std::string_view libraryPath(Component);
};

} // namespace kestrum
