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
// (a key such as "BundleID" is stored once), equal integers, reals, booleans and data likewise,
// each kind apart (a boolean is never merged with an integer or a real); a dictionary root is an
// NSMutableDictionary, other dictionaries NSDictionary, arrays NSArray, a null inside a
// container NSNull, a null root nil. The same value always gives the same bytes. Text that
// libplist cannot carry (malformed UTF-8, a NUL character) is written with U+FFFD in its place.
//
// decodeKeyedArchive reads the archive of any value the phone's archiver makes from strings
// (also NSMutableString objects), numbers, booleans, data, null, arrays, sets (read as arrays)
// and dictionaries, mutable or not, binary or XML. Anything else (URLs, UUIDs, dates, other
// classes), a bad UID, a reference cycle, nesting deeper than PlistNode::maxDepth, sharing
// that would expand without bound, or an integer beyond the signed 64-bit range (an unsigned
// number above 2^63 - 1, which fromJson refuses too) is an Error, never a crash, a hang or a
// wrong number.
//
// Both directions go through libplist: the archive is built as a libplist tree and written
// with plist_to_bin; binary and XML archives alike are parsed by PlistNode::parse, which first
// runs its bounded safety check over the bytes (libplist 2.2 itself crashes on very deep
// nesting, aborts on a NUL in a binary dictionary key and expands shared references without
// bound), and are then decoded from libplist's tree.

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
