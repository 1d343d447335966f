#pragma once

// The steps of the phone's lock: the sleep button locks the phone, which shows the phone's own
// lock screen over the home screen, and unlocking brings back the application it covered, as the
// phone does when it sleeps and wakes (apps::LockScreen). `lock-screen` and `unlock-screen` are
// other names of the same two steps.

#include "sim/steps/StepEntry.h"

#include <vector>

namespace sim {

class SleepButtonSteps {
public:
    static std::vector<StepEntry> entries();
};

} // namespace sim
