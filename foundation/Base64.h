#pragma once

// Base64 (RFC 4648, standard alphabet, with padding), as the phone's data objects write it.

#include "foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

std::string encodeBase64(const Data& bytes);

// Nothing when the text is not base64: a character outside the alphabet, bad padding, or a
// length that is not a multiple of four. Line breaks and blanks are skipped.
std::optional<Data> decodeBase64(std::string_view text);

} // namespace foundation
