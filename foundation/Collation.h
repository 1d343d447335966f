#pragma once

// Sorting text by name, as the phone does.
//
// localizedCaseInsensitiveCompare() is the counterpart of the phone's
// -localizedCaseInsensitiveCompare:: ICU's collator for the device's locale at secondary
// strength (case-insensitive, accent-sensitive). The collator of each locale is opened once
// and shared; comparing is safe from any thread.

#include <string_view>

namespace foundation {

// Negative, zero or positive as a sorts before, with, or after b.
int localizedCaseInsensitiveCompare(
    std::string_view a, std::string_view b, std::string_view locale = "en_US");

// Code-point order (for valid UTF-8, the same as byte order).
int plainCompare(std::string_view a, std::string_view b);

} // namespace foundation
