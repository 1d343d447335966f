#pragma once

// The phone the guard report measures when the owner names none: a new phone with the product
// set up with a main password and Photos, Camera and Mail locked, so the report shows the
// guard and the locker at work at once. Tests make phones of other settings the same way.

#include "foundation/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class GuardReportPhone {
public:
    // The lines of the scenario language that set the default phone up.
    static const std::vector<std::string>& defaultSetup();

    // A new phone in the folder, which must not exist yet, with the lines played on it
    // before anything is launched.
    static foundation::Result<void> make(const std::filesystem::path& folder,
        const std::vector<std::string>& lines, const std::optional<std::string>& passphrase);

    // Whether the folder holds a phone (its list of installed applications).
    static bool holdsPhone(const std::filesystem::path& folder);
};

} // namespace sim
