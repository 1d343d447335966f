#pragma once

// The guard report as JSON, for programs: the device's settings, how the delay was set, and one
// object a way with everything measured (see docs/GUARD-REPORT.md).

#include "sim/guardreport/GuardReport.h"

#include <nlohmann/json.hpp>

namespace sim {

class GuardReportJson {
public:
    static nlohmann::ordered_json of(const GuardReport&);
};

} // namespace sim
