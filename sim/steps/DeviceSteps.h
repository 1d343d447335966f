#pragma once

// The steps that act on the device itself rather than on a screen: its configuration, files,
// settings record, outside components, clock, Darwin posts and log.

#include "sim/steps/StepEntry.h"

#include <vector>

namespace sim {

class DeviceSteps {
public:
    static std::vector<StepEntry> entries();
};

} // namespace sim
