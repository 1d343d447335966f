#pragma once

// What makes one simulated phone differ from another. Programs and scenario
// scripts may change it before launching applications.

#include <optional>
#include <string>

namespace device {

struct DeviceConfig {
    std::string model { "iPhone" }; // "iPhone", "iPod touch" or "iPad"
    std::string systemVersion { "6.1.3" };
    int screenWidth { 320 }; // points
    int screenHeight { 568 };
    std::string locale { "en_US" };
    std::string deviceName { "Kestrum's iPhone" }; // the name the owner gave the phone
    // Passphrase of the settings file; nothing means the build's default.
    std::optional<std::string> passphrase;
};

} // namespace device
