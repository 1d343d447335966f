#pragma once

// How a step is written: its words and the arguments it takes. The parser checks every line
// against the form of its step, so a handler only meets well-formed steps.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Step;

enum class ParameterKind {
    Text, // one word, or a text in double quotes
    OptionalText, // the same, and it may be left out (last parameter only)
    Texts, // zero or more texts (last parameter only)
    Choice, // one of the listed words
    Number, // a decimal number
    Duration, // a decimal number, not negative
    Integer, // a whole number
    DevicePath, // an absolute device path
    ShotName, // a picture name: letters, digits, '.', '_' and '-', not starting with '.'
    Version, // a system version: 6, 6.1 or 6.1.3
    Json, // the rest of the line, one JSON value
    JsonOrAbsent, // the same, or the word absent
};

struct Parameter {
    std::string_view name; // how the documentation and the messages call it
    ParameterKind kind { ParameterKind::Text };
    std::vector<std::string_view> choices {}; // for Choice
};

struct StepForm {
    std::string_view name; // one or two words
    std::vector<Parameter> parameters {};
    // A rule across the arguments, checked once they all read well; the reason when broken.
    std::optional<std::string> (*rule)(const Step&) { nullptr };

    // The usage line: `switch ID on|off`, `expect alert TITLE [MESSAGE]`.
    std::string usage() const;
};

} // namespace sim
