#pragma once

// The phone the guard report measures when the owner names none: a new phone an owner set up
// through the pane (its first-time setup with the main password "1234", then Photos, Camera and
// Mail locked on its lock page), so the report shows the guard and the locker at work at once
// on the settings the pane gives. Tests make phones of other settings the same way.

#include "foundation/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class GuardReportPhone {
public:
    // The lines of the scenario language that set the default phone up through the pane.
    static const std::vector<std::string>& defaultSetup();

    // A new phone in the folder, which must not exist yet, with the lines played on it
    // before anything is launched.
    static foundation::Result<void> make(const std::filesystem::path& folder,
        const std::vector<std::string>& lines, const std::optional<std::string>& passphrase);

    // Whether the folder holds a phone (its list of installed applications).
    static bool holdsPhone(const std::filesystem::path& folder);
};

} // namespace sim
