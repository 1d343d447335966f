#pragma once

// The guard report: for every way to photos, the camera and mail, what happened when a person
// took it on a copy of the device, once as the device is and once more while the delay is
// active.

#include "sim/guardreport/GuardReportRow.h"

#include <string>
#include <vector>

namespace sim {

struct GuardReport {
    GuardFacts device; // the settings and state of the device as it was given
    std::vector<GuardReportRow> rows; // the ways as the device is, then again under the delay

    // How the delay was set for the second round: the way whose prompt was answered right;
    // empty when it could not be set, and then `delayProblem` says why.
    std::string delaySetBy;
    std::string delayProblem;
    // What is wrong with the phone as a whole (a settings file that cannot be read, a guard that
    // is missing or did not start): never a pass, whatever the rows show.
    std::vector<std::string> problems;
    // The notice the home screen put up when the phone started ("Settings Not Readable"), which
    // the report dismissed before each way; empty when there was none.
    std::string startNotice;

    std::size_t gaps() const;
    // No gap, and no way to something locked left unmeasured: nothing reached it unasked.
    bool everyLockedWayAsks() const;
    // Nothing wrong with the phone and every locked way asks: the exit status 0.
    bool passes() const { return problems.empty() && everyLockedWayAsks(); }
};

} // namespace sim
