#pragma once

// Keyed archives: the phone's NSKeyedArchiver format, the form of the settings file.
//
// An archive is a binary property list {"$archiver": "NSKeyedArchiver", "$version": 100000,
// "$top": {"root": UID}, "$objects": [...]} whose objects refer to each other by UID; UID 0
// is "$null", nil. Strings, numbers, booleans and data are stored as plain objects; arrays,
// sets and dictionaries as {"NS.objects": [UID...]} (and "NS.keys") with a "$class" reference
// to a class description {"$classname", "$classes"}.
//
// encodeKeyedArchive writes what the phone's archiver writes: equal strings share one object
// (a key such as "BundleID" is stored once), equal integers, reals and booleans likewise, each
// kind apart (a boolean is never merged with an integer or a real); a dictionary root is an
// NSMutableDictionary, other dictionaries NSDictionary, arrays NSArray, a null inside a
// container NSNull, a null root nil. The same value always gives the same bytes.
//
// decodeKeyedArchive reads the archive of any value the phone's archiver makes from strings
// (also NSMutableString objects), numbers, booleans, data, null, arrays, sets (read as arrays)
// and dictionaries, mutable or not, binary or XML. Anything else (URLs, UUIDs, dates, other
// classes), a bad UID, a reference cycle, nesting deeper than PlistNode::maxDepth, or sharing
// that would expand without bound is an Error, never a crash or a hang.
//
// The settings file is decoded on every read and encoded on every write, so binary archives
// are read in place (BinaryPlist) and written directly (BinaryPlistWriter) instead of through
// a libplist tree, which cost several times as much (docs/PERFORMANCE.md); XML archives are
// read through libplist.

#include "foundation/Result.h"
#include "foundation/Value.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace foundation {

Data encodeKeyedArchive(const Value& value, std::string_view topKey = "root");

Result<Value> decodeKeyedArchive(
    std::span<const std::uint8_t> bytes, std::string_view topKey = "root");
Result<Value> decodeKeyedArchive(std::string_view bytes, std::string_view topKey = "root");

} // namespace foundation
