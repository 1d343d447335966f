#pragma once

// One step of a scenario script after parsing, with the line it was written on.

#include "foundation/Value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct Step {
    int line { 0 }; // 1-based line of the script
    std::string name; // the step's words: "tap", "expect alert", "device model"
    std::vector<std::string> arguments; // as written, quotes and escapes resolved
    // The JSON argument of set-setting and expect setting; nothing for `absent`.
    std::optional<foundation::Value> value;
    std::string source; // the line as written, without its comment, for messages

    // The argument at index, or an empty text when the step has fewer.
    const std::string& argument(std::size_t index) const;
    // The argument at index read as a number; the parser has checked that it is one.
    double number(std::size_t index) const;
};

} // namespace sim
