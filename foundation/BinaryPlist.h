#pragma once

// BinaryPlist: a checked, read-only view of a binary property list ("bplist00"), for the
// safety check that PlistNode::parse runs before libplist sees the bytes.
//
// It builds nothing: it finds objects through the offset table and reads their headers in
// place, checking every offset against the data, so malformed bytes give Kind::Invalid rather
// than a read outside the buffer.

#include "foundation/Result.h"

#include <cstdint>
#include <span>

namespace foundation {

class BinaryPlist {
public:
    enum class Kind : std::uint8_t {
        Invalid, // outside the data, truncated, or a marker this format does not define
        Null, // 0x00, which no Apple writer produces
        Boolean,
        Integer,
        Real,
        Date,
        Data,
        AsciiString,
        Utf16String,
        Uid,
        Array,
        Set, // sets and ordered sets
        Dictionary,
    };

    struct Object {
        Kind kind { Kind::Invalid };
        std::uint64_t start { 0 }; // offset of the payload (or of the references)
        std::uint64_t count { 0 }; // bytes (of data or an integer), characters, or entries
    };

    static Result<BinaryPlist> open(std::span<const std::uint8_t> bytes);
    static bool looksBinary(std::span<const std::uint8_t> bytes);

    std::uint64_t objectCount() const { return m_objectCount; }
    std::uint64_t topObject() const { return m_topObject; }
    std::size_t size() const { return m_bytes.size(); }

    Object object(std::uint64_t number) const;

    // Containers: the number of references (a dictionary has 2 x count: keys, then values)
    // and the object number of the i-th. A reference past objectCount() is returned as it
    // stands; callers check it.
    static std::uint64_t referenceCount(const Object& container)
    {
        return container.kind == Kind::Dictionary ? container.count * 2 : container.count;
    }
    std::uint64_t reference(const Object& container, std::uint64_t index) const
    {
        return readBigEndian(container.start + index * m_refSize, m_refSize);
    }

    // The bytes of data, text (two per character of UTF-16 text) or an integer; only for
    // those kinds.
    std::span<const std::uint8_t> payload(const Object& object) const;

    // Whether an integer object's value lies in the signed 64-bit range. Integers of up to 8
    // bytes always do; a 16-byte integer (how an unsigned value above 2^63 - 1 is written) is
    // a signed 128-bit number that may not.
    bool fitsSigned64(const Object& integer) const;

private:
    explicit BinaryPlist(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }

    std::uint64_t readBigEndian(std::uint64_t offset, unsigned size) const;

    std::span<const std::uint8_t> m_bytes;
    std::uint64_t m_objectCount { 0 };
    std::uint64_t m_topObject { 0 };
    std::uint64_t m_tableOffset { 0 };
    std::uint8_t m_offsetSize { 0 };
    std::uint8_t m_refSize { 0 };
};

} // namespace foundation
