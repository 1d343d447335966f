#pragma once

#include <string>

namespace device {
class Device;
}

namespace kestrum {

// The passphrase this build was configured with (the build setting KESTRUM_SETTINGS_PASSPHRASE).
std::string defaultSettingsPassphrase();

// The passphrase of the device's settings file: its configured override, else the build's.
std::string settingsPassphrase(const device::Device& device);

// The passphrase of the current process's device, or the build's when no process is running.
std::string settingsPassphrase();

} // namespace kestrum
