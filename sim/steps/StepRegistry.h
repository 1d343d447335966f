#pragma once

// Every step of the scenario language, gathered from the families of steps. A step is one
// entry of its family (see StepEntry.h); a family is listed once in StepRegistry.cpp. The
// parser reads a line only as a step found here, and the runner plays it with that entry's
// handler, so no step can be played as another.

#include "sim/steps/StepEntry.h"

#include <string>
#include <string_view>
#include <vector>

namespace sim {

class StepRegistry {
public:
    // Every entry, family by family, each family in its own order.
    static const std::vector<StepEntry>& entries();

    // The entry of that name ("tap", "expect alert"), or nothing.
    static const StepEntry* find(std::string_view name);

    // Whether some step's name starts with this word followed by a second word
    // ("expect", "device", "clear").
    static bool isPrefix(std::string_view word);
};

} // namespace sim
