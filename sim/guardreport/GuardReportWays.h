#pragma once

// The table of ways the guard report measures: every way the simulated phone offers to reach
// photos, the camera and mail, each a few steps of the scenario language, and the three
// targets with the application whose lock guards each.

#include "sim/guardreport/GuardReportWay.h"

#include <vector>

namespace sim {

class GuardReportWays {
public:
    // In the order the report lists them: the home screen's openings first, then the ways
    // inside the processes.
    static const std::vector<GuardWay>& all();

    static const std::vector<GuardTargetInfo>& targets();
    static const GuardTargetInfo& target(GuardTarget);

    // A plain file name for the way (letters, digits and '-'), for its pictures.
    static std::string fileName(const GuardWay&);
};

} // namespace sim
