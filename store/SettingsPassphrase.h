#pragma once

#include <optional>
#include <string>

namespace device {
class Device;
}

namespace kestrum {

// The passphrase this build was configured with (the build setting KESTRUM_SETTINGS_PASSPHRASE).
std::string defaultSettingsPassphrase();

// The passphrase of the device's settings file: the device's own when it was given one, else
// the build's.
std::string settingsPassphrase(const device::Device& device);

// Gives the device's settings file a passphrase of its own (a program's --passphrase);
// nothing goes back to the build's.
void setSettingsPassphrase(device::Device& device, std::optional<std::string> passphrase);

// The passphrase of the current process's device, or the build's when no process is running.
std::string settingsPassphrase();

} // namespace kestrum
