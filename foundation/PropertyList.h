#pragma once

// Property lists (XML and binary) to and from Value, through libplist.
//
// Reading detects the format. Bytes that are not a property list, nest deeper than
// PlistNode::maxDepth, or hold what a Value cannot (a UID, an integer beyond the signed 64-bit
// range) are an Error, never a crash or a wrong number. Dates, which Value has no type for, read
// as a real: seconds since 1 January 2001 (the phone's reference date). Writing refuses a null
// anywhere in the value, since property lists have no null, and a value whose bytes the reader
// would refuse (nesting deeper than PlistNode::maxDepth, say): every writer of a property list
// file goes through it, so none writes a file that cannot be read again.

#include "foundation/PlistNode.h"
#include "foundation/Result.h"
#include "foundation/Value.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace foundation {

Result<Value> readPropertyList(std::span<const std::uint8_t> bytes);
Result<Value> readPropertyList(std::string_view bytes);

// As readPropertyList, and an Error when the root is not of the type asked for ("a property
// list whose root is a dictionary").
Result<Value> readPropertyList(std::span<const std::uint8_t> bytes, Value::Type requiredRoot);

// Reads a whole file; a missing or unreadable file is an Error naming the path.
Result<Value> readPropertyListFile(
    const std::filesystem::path& path, std::optional<Value::Type> requiredRoot = std::nullopt);

Result<Data> writePropertyList(const Value& value, Format format);

// Conversions between Value and libplist nodes, for codecs built on libplist.
Result<PlistNode> toPlistNode(const Value& value);
Result<Value> fromPlistNode(plist_t node);

} // namespace foundation
