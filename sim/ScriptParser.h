#pragma once

// Reads a scenario script: one step a line, words separated by blanks, texts with blanks in
// double quotes (escapes \" \\ \n \t), a '#' that begins a word starts a comment, blank lines
// are skipped. The JSON argument of set-setting and expect setting is the rest of the line.
// Every step is checked against its form in StepRegistry, so a script that parses can be played.

#include "sim/steps/Step.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct ScriptError {
    int line { 0 }; // 1-based; 0 when the script as a whole is at fault
    std::string reason;
};

struct ParsedScript {
    std::vector<Step> steps;
    std::optional<ScriptError> error; // the first error; the steps are incomplete then

    bool ok() const { return !error; }
};

class ScriptParser {
public:
    static ParsedScript parse(std::string_view text);
};

} // namespace sim
