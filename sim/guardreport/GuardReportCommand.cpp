#include "sim/guardreport/GuardReportCommand.h"

#include "sim/TemporaryFolder.h"
#include "sim/guardreport/GuardReportJson.h"
#include "sim/guardreport/GuardReportMeasurer.h"
#include "sim/guardreport/GuardReportPhone.h"
#include "sim/guardreport/GuardReportTable.h"

#include <ostream>

namespace sim {

int GuardReportCommand::run(const Options& options, std::ostream& out, std::ostream& err)
{
    std::shared_ptr<TemporaryFolder> madeHere;
    std::filesystem::path source;
    if (options.root) {
        if (!GuardReportPhone::holdsPhone(*options.root)) {
            err << "kestrum-sim guard-report: --root: " << options.root->string()
                << " holds no phone (no list of installed applications)\n";
            return exitUsage;
        }
        source = *options.root;
    } else {
        auto folder = TemporaryFolder::make("kestrum-guard-report");
        if (!folder) {
            err << "kestrum-sim guard-report: " << folder.error().message << '\n';
            return exitUsage;
        }
        madeHere = *folder;
        source = madeHere->path() / "phone";
        auto made
            = GuardReportPhone::make(source, GuardReportPhone::defaultSetup(), options.passphrase);
        if (!made) {
            err << "kestrum-sim guard-report: " << made.error().message << '\n';
            return exitUsage;
        }
    }

    GuardReportMeasurer::Options measuring;
    measuring.device.passphrase = options.passphrase;
    measuring.device.shotsFolder = options.shots;
    auto report = GuardReportMeasurer(measuring).measure(source);
    if (!report) {
        err << "kestrum-sim guard-report: " << report.error().message << '\n';
        return exitUsage;
    }
    if (options.json)
        out << GuardReportJson::of(*report).dump(2) << '\n';
    else
        GuardReportTable::print(*report, out);
    return report->passes() ? exitEveryWayAsks : exitGap;
}

} // namespace sim
