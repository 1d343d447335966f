#pragma once

// The steps that act on the device itself rather than on a screen: its configuration, files,
// settings record, outside components, clock, Darwin posts and log.

#include "sim/StepResult.h"

#include <string_view>

namespace device {
class Device;
}

namespace sim {

struct Step;

class DeviceSteps {
public:
    explicit DeviceSteps(device::Device& device)
        : m_device(device)
    {
    }

    // Whether the step is one of these.
    static bool handles(std::string_view name);

    StepResult play(const Step&);

private:
    StepResult configure(const Step&);
    StepResult setSetting(const Step&);
    StepResult expectSetting(const Step&);
    StepResult touch(const Step&);
    StepResult expectFile(const Step&, bool present);
    StepResult changeComponent(const Step&, bool install);
    StepResult wait(const Step&);
    StepResult expectPosted(const Step&, bool posted);
    StepResult clearPosted();
    StepResult expectLog(const Step&);

    device::Device& m_device;
};

} // namespace sim
