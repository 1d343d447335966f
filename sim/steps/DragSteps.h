#pragma once

// The finger moved across the screen: `drag X1 Y1 X2 Y2 [SECONDS]`. A quick, long enough drag is
// a swipe to whatever under the finger takes one that way; a slower one pans, scrolling the
// scroll view under the finger or turning the home screen's page; the page's mouse drags and its
// wheel are recorded as such steps.

#include "sim/steps/StepEntry.h"

#include <vector>

namespace sim {

class DragSteps {
public:
    // How a drag reads to the phone's recognisers: it swipes when it covers at least
    // swipeDistance points at swipeSpeed points a second or more; the home screen turns its page
    // on a swipe, or on a pan of at least pageTurnDistance points.
    static constexpr double swipeDistance = 30;
    static constexpr double swipeSpeed = 300;
    static constexpr double pageTurnDistance = 100;
    // The duration of a drag whose step names none.
    static constexpr double defaultSeconds = 0.25;

    static std::vector<StepEntry> entries();
};

} // namespace sim
