#include "sim/guardreport/GuardReport.h"

#include <algorithm>

namespace sim {

std::size_t GuardReport::gaps() const
{
    return static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row.gap(); }));
}

bool GuardReport::everyLockedWayAsks() const
{
    return std::none_of(rows.begin(), rows.end(), [&](const GuardReportRow& row) {
        return row.gap()
            || (row.counted && row.result == GuardResult::NotMeasured
                && device.locked(row.way.reaches));
    });
}

} // namespace sim
