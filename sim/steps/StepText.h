#pragma once

// How the steps write texts into their messages: as JSON strings, so blanks, quotes and empty
// texts read unambiguously.

#include <string>
#include <vector>

namespace sim {

// The text in double quotes, with JSON's escapes.
std::string inQuotes(const std::string& text);
// The texts in quotes, separated by blanks; "(none)" for no texts.
std::string inQuotesList(const std::vector<std::string>& texts);

} // namespace sim
