#pragma once

// The step that checks a secret stays secret: `expect nowhere TEXT` holds when no line of the
// device log and no screen dump of any running application holds the text.

#include "sim/steps/StepEntry.h"

#include <vector>

namespace sim {

class SecretSteps {
public:
    static std::vector<StepEntry> entries();
};

} // namespace sim
