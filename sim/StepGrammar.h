#pragma once

// The steps a scenario script may use: each step's words and the arguments it takes. The
// parser checks every line against this table, so the runner only meets well-formed steps.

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
    std::vector<Parameter> parameters;
    // A rule across the arguments, checked once they all read well; the reason when broken.
    std::optional<std::string> (*rule)(const Step&) { nullptr };
};

class StepGrammar {
public:
    // Every step of the language, in the order the documentation lists them.
    static const std::vector<StepForm>& forms();

    // The form of that name ("tap", "expect alert"), or nothing.
    static const StepForm* find(std::string_view name);

    // Whether some form's name starts with this word followed by a second word
    // ("expect", "device", "clear").
    static bool isPrefix(std::string_view word);

    // The usage line of a form: `switch ID on|off`.
    static std::string usage(const StepForm&);
};

} // namespace sim
