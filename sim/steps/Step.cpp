/*
 * Reads a step's arguments by position, with a fallback instead of an error for a missing one.
 */
#include "sim/steps/Step.h"

#include <charconv>

namespace sim {

const std::string& Step::argument(std::size_t index) const
{
    // Static, since the caller gets a reference that must outlive the call.
    static const std::string none;
    return index < arguments.size() ? arguments[index] : none;
}

double Step::number(std::size_t index) const
{
    const std::string& text = argument(index);
    double result = 0;
    // from_chars leaves result at 0 when the text is empty or does not start with a number.
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

} // namespace sim
