#pragma once

// The steps that act on or look at the screen of the application in front: launching and
// leaving applications, taps, typing, list rows and switches, the expectations on alerts,
// pages, rows and views, pictures and dumps. Every action goes through the driving entry
// points of the interface layer (ui::Driver) and of the list framework (prefs::ListDriver),
// inside the front application's process.

#include "sim/steps/StepEntry.h"

#include <vector>

namespace sim {

class ScreenSteps {
public:
    static std::vector<StepEntry> entries();
};

} // namespace sim
