#pragma once

// BinaryPlist: a checked, read-only view of a binary property list ("bplist00").
//
// It builds nothing: it finds objects through the offset table and reads their headers and
// payloads in place, checking every offset against the data, so malformed bytes give
// Kind::Invalid rather than a read outside the buffer. PlistNode::parse uses it to vet bytes
// before libplist sees them; the keyed-archive decoder reads binary archives through it
// directly, which spares a whole libplist tree per settings read.

#include "foundation/Result.h"

#include <cstdint>
#include <span>
#include <string>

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
        std::uint64_t count { 0 }; // bytes, characters, or entries of a container
        std::uint8_t width { 0 }; // bytes of an integer, real or UID; the boolean's value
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

    // Payloads; each valid only for an object of the matching kind.
    bool boolean(const Object& object) const { return object.width != 0; }
    std::uint64_t integer(const Object& object) const; // the low 64 bits, as libplist reads them
    double real(const Object& object) const;
    std::uint64_t uid(const Object& object) const;
    std::span<const std::uint8_t> payload(const Object& object) const; // data and ASCII text
    // ASCII or UTF-16 text as valid UTF-8 (a byte above 0x7F in ASCII text, or an unpaired
    // surrogate, reads as U+FFFD).
    std::string text(const Object& object) const;
    bool textEquals(const Object& object, std::string_view text) const; // text: UTF-8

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
