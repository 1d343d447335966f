#pragma once

// The guard report as a table for a person: a line on the device's settings, one row a way
// (way, process, asked by, result, note), the second round under the delay, and a summary.

#include "sim/guardreport/GuardReport.h"

#include <iosfwd>

namespace sim {

class GuardReportTable {
public:
    static void print(const GuardReport&, std::ostream&);

    // The device's settings in one line ("system 6.1.3; locked: Photos, Mail; ...").
    static std::string describe(const GuardFacts&);
    // What the note column says of the row.
    static std::string note(const GuardReportRow&);
};

} // namespace sim
