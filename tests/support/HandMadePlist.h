#pragma once

// Binary property lists made byte by byte, for the readers' tests: libplist will not write the
// hostile ones (cycles, references out of range, broken text).
//
//     auto bytes = testsupport::binaryPlist({ testsupport::arrayOf({ 1 }), { 0x09 } });

#include "foundation/Value.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace testsupport {

inline void appendBigEndian(foundation::Data& out, std::uint64_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// `objects` are the encoded objects, with 4-byte offsets and references; `top` is the index of
// the top object.
inline foundation::Data binaryPlist(
    const std::vector<foundation::Data>& objects, std::uint64_t top = 0)
{
    foundation::Data out = { 'b', 'p', 'l', 'i', 's', 't', '0', '0' };
    std::vector<std::uint64_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(out.size());
        out.insert(out.end(), object.begin(), object.end());
    }
    const std::uint64_t table = out.size();
    for (auto offset : offsets)
        appendBigEndian(out, offset, 4);
    out.insert(out.end(), { 0, 0, 0, 0, 0, 0, 4, 4 }); // offsets and references: 4 bytes
    appendBigEndian(out, objects.size(), 8);
    appendBigEndian(out, top, 8);
    appendBigEndian(out, table, 8);
    return out;
}

// An array object of up to 14 members, given by reference.
inline foundation::Data arrayOf(std::vector<std::uint32_t> members)
{
    foundation::Data out = { static_cast<std::uint8_t>(0xA0 | members.size()) };
    for (auto member : members)
        appendBigEndian(out, member, 4);
    return out;
}

// A short ASCII string object (up to 14 characters).
inline foundation::Data asciiOf(std::string_view text)
{
    foundation::Data out = { static_cast<std::uint8_t>(0x50 | text.size()) };
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

} // namespace testsupport
