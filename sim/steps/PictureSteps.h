#pragma once

// The steps of the picture and mail applications: swipes across the front window, what the front
// window's controllers present, the camera's image well, and in-process posts inside a running
// application.

#include "sim/steps/StepEntry.h"

#include <vector>

namespace sim {

class PictureSteps {
public:
    static std::vector<StepEntry> entries();
};

} // namespace sim
