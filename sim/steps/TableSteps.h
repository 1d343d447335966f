#pragma once

// The steps of table pages: a row's delete control, dragging a row, and what the sections and
// rows of the top page's table say. Rows are found by their cell's label; N picks the Nth of
// equal labels, from 1.

#include "sim/steps/StepEntry.h"

#include <vector>

namespace sim {

class TableSteps {
public:
    static std::vector<StepEntry> entries();
};

} // namespace sim
