#pragma once

// The steps of the phone's sleep button: locking the screen sends the application in front to
// the background without bringing the home screen forward, and unlocking brings the same
// application back, as the phone does when it sleeps and wakes.

#include "sim/StepEntry.h"

#include <vector>

namespace sim {

class SleepButtonSteps {
public:
    static std::vector<StepEntry> entries();
};

} // namespace sim
