#pragma once

// kestrum-sim guard-report [--root DIR] [--json] [--shots DIR]: takes every way to photos, the
// camera and mail on copies of the device and prints who asked for the password on each.
// Exit status 0 when every way to something locked asks, 1 when at least one does not (a gap),
// 2 when the device folder cannot be used. See docs/GUARD-REPORT.md.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace sim {

class GuardReportCommand {
public:
    struct Options {
        // The owner's device folder, only read; nothing: the default phone (GuardReportPhone).
        std::optional<std::filesystem::path> root;
        bool json { false };
        std::optional<std::filesystem::path> shots; // a picture of each prompt goes here
        std::optional<std::string> passphrase;
    };

    static constexpr int exitEveryWayAsks = 0;
    static constexpr int exitGap = 1;
    static constexpr int exitUsage = 2;

    static int run(const Options&, std::ostream& out, std::ostream& err);
};

} // namespace sim
