#pragma once

// Value <-> JSON (nlohmann::json), for the settings tool, the scenario runner and tests.
//
//   true/false <-> boolean, integers <-> integer, floats <-> real (1 and 1.0 stay apart),
//   null <-> null, strings, arrays, objects <-> dictionary, data <-> {"$data": "<base64>"}.

#include "foundation/Result.h"
#include "foundation/Value.h"

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace foundation {

nlohmann::json toJson(const Value& value);

// An error for what has no Value form: an integer above INT64_MAX, or a "$data" that is not
// base64.
Result<Value> fromJson(const nlohmann::json& json);

// The deepest nesting of arrays and objects parseJson reads: the depth the phone's property-list
// and archive readers accept, so what is read here can be stored and read back.
inline constexpr int maxJsonDepth = 512;

// JSON text from outside (a command line, a file, a script, a request) parsed without
// recursion; nesting deeper than maxJsonDepth is an error, as is text that is not JSON. An
// error names the byte where parsing stopped but never quotes the text, which may hold a
// password.
Result<nlohmann::json> parseJson(std::string_view text);

// parseJson, then fromJson.
Result<Value> valueFromJson(std::string_view text);

} // namespace foundation
