#pragma once

// The steps that decide how the companion stand-in answers the pane's requests: normally, not
// at all, stalling after some steps, and at which pace.

#include "sim/steps/StepEntry.h"

#include <vector>

namespace sim {

class CompanionSteps {
public:
    static std::vector<StepEntry> entries();
};

} // namespace sim
