#pragma once

// The steps of the application tile pages and their displays: tapping a tile, what a tile
// shows and where it stands, the tile scroll view's size, the progress panel, action sheets
// and navigation-bar buttons.

#include "sim/steps/StepEntry.h"

#include <vector>

namespace sim {

class TileSteps {
public:
    static std::vector<StepEntry> entries();
};

} // namespace sim
