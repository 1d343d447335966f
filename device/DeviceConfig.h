#pragma once

// What makes one simulated phone differ from another. Programs and scenario
// scripts may change it before launching applications.

#include <string>

namespace device {

struct DeviceConfig {
    std::string model { "iPhone" }; // "iPhone", "iPod touch" or "iPad"
    std::string systemVersion { "6.1.3" };
    int screenWidth { 320 }; // points
    int screenHeight { 568 };
    std::string locale { "en_US" };
    std::string deviceName { "Kestrum's iPhone" }; // the name the owner gave the phone
};

} // namespace device
