#pragma once

// Why a way reached photos, the camera or mail without a question: a table of rules, each a
// condition on the measured row (the settings and state the way met, where it went, what it
// reached) and the line that explains it, taken from the rules the locker and the guard follow.
// The first rule that holds explains the row.

#include "sim/guardreport/GuardReportRow.h"

#include <optional>

namespace sim {

class GuardReportExplainer {
public:
    // The explanation of a row that was reached without a prompt; nothing for any other row.
    static std::optional<GuardExplanation> explain(const GuardReportRow&);
};

} // namespace sim
