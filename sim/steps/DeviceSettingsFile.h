#pragma once

// The settings file of a device as the pane of its system version keeps it: the earlier
// editions (before 6) keep a plain property list, the current one an encrypted archive, both
// at the same path and read with the device's passphrase.

#include "store/SettingsFile.h"

namespace device {
class Device;
}

namespace sim {

class DeviceSettingsFile {
public:
    // The file refers to the device's file system: the device must outlive it.
    static kestrum::SettingsFile of(device::Device&);
};

} // namespace sim
