#pragma once

// UTF-8 helpers. Value strings are UTF-8; text that comes from outside (a property list, an
// archive) is made valid on the way in, so every later consumer (a JSON dump, libplist's
// UTF-16 conversion) can rely on it.

#include <string>
#include <string_view>

namespace foundation {

bool isValidUtf8(std::string_view text);

// The text with every malformed sequence (a stray byte, a truncated or overlong sequence, a
// surrogate, a code point past U+10FFFF) replaced by U+FFFD.
std::string toValidUtf8(std::string_view text);

// Decodes the code point at `index` and advances past it; a malformed sequence reads as
// U+FFFD and advances one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& index);

void appendUtf8(std::string& out, char32_t codePoint);

} // namespace foundation
