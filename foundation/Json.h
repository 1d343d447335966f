#pragma once

// Value <-> JSON (nlohmann::json), for the settings tool, the scenario runner and tests.
//
//   true/false <-> boolean, integers <-> integer, floats <-> real (1 and 1.0 stay apart),
//   null <-> null, strings, arrays, objects <-> dictionary, data <-> {"$data": "<base64>"}.

#include "foundation/Result.h"
#include "foundation/Value.h"

#include <nlohmann/json_fwd.hpp>

namespace foundation {

nlohmann::json toJson(const Value& value);

// An error for what has no Value form: an integer above INT64_MAX, or a "$data" that is not
// base64.
Result<Value> fromJson(const nlohmann::json& json);

} // namespace foundation
