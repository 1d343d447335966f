#pragma once

// Takes every way of the table on a copy of the device, as a person would, through the
// scenario language, and records what happened: each way on a fresh copy, so no way changes
// what the next one meets. The second round runs on a copy where the delay was set the way an
// owner sets it: Delay Lock on, and a guard prompt answered with the right password.

#include "sim/guardreport/GuardReport.h"
#include "sim/guardreport/GuardReportDevice.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace sim {

class TemporaryFolder;

class GuardReportMeasurer {
public:
    struct Options {
        GuardReportDevice::Options device;
        bool measureDelay { true }; // the second round, under the delay
    };

    explicit GuardReportMeasurer(Options options)
        : m_options(std::move(options))
    {
    }

    // The source folder is copied for each way and never changed. An error when it cannot be
    // copied or opened at all: then nothing could be measured.
    foundation::Result<GuardReport> measure(const std::filesystem::path& source);

private:
    // What the setup met on its way.
    struct SetupMet {
        bool locker { false }; // the locker asked, and its password was typed
        bool anyPrompt { false };
    };

    GuardReportRow measureWay(const std::filesystem::path& source, const GuardWay&, bool delayPass);
    // Plays the way's setup, answering every prompt; the problem when it could not.
    std::optional<std::string> runSetup(GuardReportDevice&, const GuardWay&, SetupMet&);
    // A way reached without a question while the delay ran, taken again on a fresh copy once
    // five minutes of device time have passed since the phone started (the delay's longest
    // life): whether a password question came, in its setup or its steps. Nothing when it could
    // not be taken.
    std::optional<bool> asksAfterDelayEnds(const std::filesystem::path& source, const GuardWay&);
    // Plays the way's steps up to the first prompt; records a way that cannot go on.
    std::optional<GuardPrompt> runSteps(GuardReportDevice&, GuardReportRow&);
    // Refuses the prompt with its cancel button and records what went.
    void refuse(GuardReportDevice&, const GuardPrompt&, GuardReportRow&);
    // Whether the view the way reaches is on screen.
    bool viewShown(GuardReportDevice&, const GuardWay&);
    std::string passwordFor(GuardReportDevice&, const GuardPrompt&, const GuardWay&);

    // A copy of the source with the delay active, set by answering the way's guard prompt.
    foundation::Result<std::shared_ptr<TemporaryFolder>> activateDelay(
        const std::filesystem::path& source, const GuardWay&, std::string& promptTitle);
    void measureUnderDelay(const std::filesystem::path& source, GuardReport&);

    Options m_options;
};

} // namespace sim
