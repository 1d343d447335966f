#pragma once

// The scripts of the demonstration's chapters (sim/demo/tour/*.scenario), compiled into the program
// so it plays them without the source folder.

#include <optional>
#include <span>
#include <string_view>

namespace sim {

class TourScripts {
public:
    struct Script {
        std::string_view file; // "setup.scenario"
        std::string_view text;
    };

    // Every script, by file name.
    static std::span<const Script> all();

    // The text of the script of that file name, or nothing.
    static std::optional<std::string_view> find(std::string_view file);
};

} // namespace sim
