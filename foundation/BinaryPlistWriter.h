#pragma once

// BinaryPlistWriter: writes a binary property list ("bplist00") object by object.
//
// Objects are numbered in the order they are added; containers refer to objects by number and
// may be reserved first and filled in later, so a tree can be written in one depth-first pass.
// Equal strings, integers, reals, booleans and UIDs are stored once, as Apple's writer does.
// The output depends only on the calls made, so the same calls give the same bytes. Text
// arguments are not copied: they must outlive the writer.
//
// The keyed-archive encoder writes through it directly: a settings write then costs a fraction
// of building a libplist tree and serialising it.

#include "foundation/Value.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace foundation {

class BinaryPlistWriter {
public:
    using Number = std::uint64_t;

    Number addString(std::string_view utf8); // ASCII as is, anything else as UTF-16
    Number addInteger(std::int64_t integer);
    Number addReal(double real);
    Number addBoolean(bool boolean);
    Number addData(std::span<const std::uint8_t> bytes);
    Number addUid(std::uint64_t uid);

    // A container to fill in later with setArray / setDictionary (exactly once).
    Number reserve();
    void setArray(Number array, std::span<const Number> members);
    void setDictionary(
        Number dictionary, std::span<const Number> keys, std::span<const Number> values);

    // The finished property list with `top` as its root. Every reserved object must be set.
    Data finish(Number top) const;

private:
    enum class Kind : std::uint8_t { Leaf, Array, Dictionary, Reserved };
    struct Object {
        Kind kind;
        std::uint64_t start; // in m_leafBytes for a leaf, in m_references for a container
        std::uint64_t length; // bytes, or references (a dictionary's keys, then its values)
    };

    Number addLeaf(std::span<const std::uint8_t> bytes);
    Number addLeafFrom(std::uint64_t start); // the bytes appended to m_leafBytes since start
    static void appendCount(std::vector<std::uint8_t>& out, std::uint8_t kind, std::uint64_t count);

    std::vector<Object> m_objects;
    std::vector<std::uint8_t> m_leafBytes;
    std::vector<Number> m_references;
    std::unordered_map<std::string_view, Number> m_strings;
    std::unordered_map<std::int64_t, Number> m_integers;
    std::unordered_map<std::uint64_t, Number> m_reals; // by bit pattern
    std::unordered_map<std::uint64_t, Number> m_uids;
    Number m_booleans[2] { ~Number { 0 }, ~Number { 0 } };
};

} // namespace foundation
