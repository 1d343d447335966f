#include "sim/guardreport/GuardReportPhone.h"

#include "apps/InstalledApplications.h"
#include "sim/DeviceSession.h"
#include "sim/ScenarioRunner.h"

#include <sstream>
#include <system_error>

namespace sim {

const std::vector<std::string>& GuardReportPhone::defaultSetup()
{
    static const std::vector<std::string> lines {
        R"(set-setting UniversalPassword "1234")",
        "set-setting ShowNumbers true",
        R"(set-setting Identifiers [)"
        R"({"BundleID": "com.apple.mobileslideshow", "Password": "1234", "IsFolder": false}, )"
        R"({"BundleID": "com.apple.camera", "Password": "1234", "IsFolder": false}, )"
        R"({"BundleID": "com.apple.mobilemail", "Password": "1234", "IsFolder": false}])",
        "touch /var/mobile/Library/Preferences/KestrumDylibEnabled",
    };
    return lines;
}

foundation::Result<void> GuardReportPhone::make(const std::filesystem::path& folder,
    const std::vector<std::string>& lines, const std::optional<std::string>& passphrase)
{
    DeviceSession::Options options;
    options.root = folder;
    options.passphrase = passphrase;
    options.echoLog = false;
    auto session = DeviceSession::open(options);
    if (!session)
        return session.error();
    std::ostringstream output;
    ScenarioRunner runner(
        (*session)->device(), { "guard-report setup", std::nullopt, false }, output, output);
    std::string script;
    for (const std::string& line : lines)
        script += line + '\n';
    if (runner.playText(script) != ScenarioRunner::Outcome::Passed)
        // Not the runner's own message: the lines may hold a password.
        return foundation::Error { "the phone could not be set up: "
            + runner.lastFailure().reason };
    return {};
}

bool GuardReportPhone::holdsPhone(const std::filesystem::path& folder)
{
    std::error_code error;
    const std::filesystem::path list
        = folder / std::filesystem::path(apps::InstalledApplications::path).relative_path();
    return std::filesystem::is_regular_file(list, error);
}

} // namespace sim
