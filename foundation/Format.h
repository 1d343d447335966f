#pragma once

// formatObjC: the phone's string formatting for the few conversions the system's log lines
// and messages use.
//
//   %@                  the argument's description() ("(null)" for a missing argument)
//   %d %i %u %x %X      an integer (with l / ll / q / z length letters accepted and ignored)
//   %f %e %g            a real
//   %s                  text (a string as it is, anything else by its description)
//   %c                  a character code
//   %%                  a percent sign
//
// Flags, width and precision (%5d, %.2f, %-8s) work as in printf; positional arguments
// (%1$@) are accepted. Numbers are read from any number value (a boolean is 0 or 1) or from a
// string's leading digits; a missing argument reads as 0. A real given to an integer conversion
// is cut toward zero, a real beyond the 64-bit range reads as the nearest end of it and NaN as 0,
// as the phone's processor converts them. An unknown conversion is copied as it stands.

#include "foundation/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace foundation {

std::string formatObjC(std::string_view format, const std::vector<Value>& args);

} // namespace foundation
