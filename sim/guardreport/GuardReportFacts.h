#pragma once

// Reads what a way met on the device: the settings record as the guard and the locker read it
// (the three locks, the enable flag file, the delay), the system version, which of the
// product's libraries are installed, and whether the way's process has the photo library's
// albums. It reads files and looks at the process's classes; it changes nothing.

#include "sim/guardreport/GuardReportRow.h"

#include <string>

namespace device {
class Device;
}

namespace sim {

class GuardReportFacts {
public:
    static GuardFacts read(device::Device&, const std::string& process);
};

} // namespace sim
