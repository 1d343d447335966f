/*
 * Builds a step's usage line from its name and its parameters in order, each after a space.
 */
#include "sim/steps/StepForm.h"

namespace sim {

std::string StepForm::usage() const
{
    std::string text(name);
    for (const Parameter& parameter : parameters) {
        text += ' ';
        // Only the kinds that may be left out get brackets; JsonOrAbsent gets none, because the
        // word absent must still be written.
        bool optional = parameter.kind == ParameterKind::OptionalText
            || parameter.kind == ParameterKind::Texts;
        text += optional ? "[" + std::string(parameter.name) + "]" : std::string(parameter.name);
    }
    return text;
}

} // namespace sim
