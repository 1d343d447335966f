#include "sim/guardreport/GuardReportPhone.h"

#include "apps/InstalledApplications.h"
#include "sim/DeviceSession.h"
#include "sim/ScenarioRunner.h"

#include <sstream>
#include <system_error>

namespace sim {

const std::vector<std::string>& GuardReportPhone::defaultSetup()
{
    // As an owner does it: the pane's first opening turns locking on, its first-time setup
    // chooses the numeric password and the safety word, and its lock page locks the three.
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> setup {
            "launch com.apple.Preferences",
            R"(open "Kestrum Pro")",
            "tap-row Setup",
            "wait 0.5",
            "tap-row SafetyWordID",
            "type secret",
            "tap-row PasswordID",
            "type 1234",
            "tap-row ConfirmPasswordID",
            "type 1234",
            "tap Save",
            "wait 0.5",
            "tap Dismiss", // the one-time notice of the new features
            R"(open "Lock Applications")",
            "wait 1.5",
        };
        for (const char* application : { "Photos", "Camera", "Mail" }) {
            setup.push_back(std::string("tap-tile ") + application);
            setup.push_back(
                std::string("expect sheet \"Would you like to lock ") + application + "?\"");
            setup.push_back("tap Lock");
            setup.push_back(std::string("expect tile ") + application + " locked");
        }
        setup.push_back("home");
        return setup;
    }();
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
