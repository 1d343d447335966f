#pragma once

// The steps of the phone around the product: installed applications, the home screen and its
// icons, the app switcher, which applications run and which is in front, Darwin posts from
// outside and property-list files written by hand.

#include "sim/steps/StepEntry.h"

#include <vector>

namespace sim {

class HomeScreenSteps {
public:
    static std::vector<StepEntry> entries();
};

} // namespace sim
