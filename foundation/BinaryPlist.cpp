#include "foundation/BinaryPlist.h"

#include <cstring>

namespace foundation {

namespace {

constexpr std::size_t headerSize = 8;
constexpr std::size_t trailerSize = 32;

} // namespace

bool BinaryPlist::looksBinary(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= headerSize && std::memcmp(bytes.data(), "bplist00", headerSize) == 0;
}

Result<BinaryPlist> BinaryPlist::open(std::span<const std::uint8_t> bytes)
{
    if (!looksBinary(bytes))
        return Error { "not a binary property list" };
    if (bytes.size() < headerSize + trailerSize + 1)
        return Error { "the binary property list is truncated" };
    BinaryPlist plist(bytes);
    const std::uint64_t trailer = bytes.size() - trailerSize;
    plist.m_offsetSize = bytes[trailer + 6];
    plist.m_refSize = bytes[trailer + 7];
    if (plist.m_offsetSize < 1 || plist.m_offsetSize > 8 || plist.m_refSize < 1
        || plist.m_refSize > 8)
        return Error { "the binary property list has a bad trailer" };
    plist.m_objectCount = plist.readBigEndian(trailer + 8, 8);
    plist.m_topObject = plist.readBigEndian(trailer + 16, 8);
    plist.m_tableOffset = plist.readBigEndian(trailer + 24, 8);
    if (plist.m_objectCount == 0 || plist.m_topObject >= plist.m_objectCount
        || plist.m_tableOffset < headerSize || plist.m_tableOffset > trailer)
        return Error { "the binary property list has a bad trailer" };
    if (plist.m_objectCount > (trailer - plist.m_tableOffset) / plist.m_offsetSize)
        return Error { "the binary property list's offset table is truncated" };
    return plist;
}

std::uint64_t BinaryPlist::readBigEndian(std::uint64_t offset, unsigned size) const
{
    std::uint64_t value = 0;
    const std::uint8_t* bytes = m_bytes.data() + offset;
    for (unsigned i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

BinaryPlist::Object BinaryPlist::object(std::uint64_t number) const
{
    Object object;
    if (number >= m_objectCount)
        return object;
    const std::uint64_t offset = readBigEndian(m_tableOffset + number * m_offsetSize, m_offsetSize);
    if (offset < headerSize || offset >= m_tableOffset)
        return object;
    const std::uint64_t end = m_tableOffset; // objects live between the header and the table
    const std::uint8_t marker = m_bytes[offset];
    const unsigned low = marker & 0x0F;
    std::uint64_t cursor = offset + 1;

    // The count of a variable-length object: the low nibble, or an integer object after it.
    auto readCount = [&](std::uint64_t& count) {
        count = low;
        if (low != 0x0F)
            return true;
        if (cursor >= end)
            return false;
        const std::uint8_t intMarker = m_bytes[cursor];
        if ((intMarker >> 4) != 0x1 || (intMarker & 0x0F) > 3)
            return false;
        const unsigned size = 1u << (intMarker & 0x0F);
        if (size > end - cursor - 1)
            return false;
        count = readBigEndian(cursor + 1, size);
        cursor += 1 + size;
        return true;
    };
    // The payload of `units` items of `unitSize` bytes must end before the offset table.
    auto fits = [&](std::uint64_t units, std::uint64_t unitSize) {
        return units <= (end - cursor) / unitSize;
    };

    Kind kind = Kind::Invalid;
    std::uint64_t count = 0;
    switch (marker >> 4) {
    case 0x0:
        if (marker == 0x08 || marker == 0x09)
            kind = Kind::Boolean;
        else if (marker == 0x00)
            kind = Kind::Null;
        break;
    case 0x1:
        if (low <= 4 && fits(1, 1u << low)) {
            kind = Kind::Integer;
            count = 1u << low;
        }
        break;
    case 0x2:
        if ((low == 2 || low == 3) && fits(1, 1u << low))
            kind = Kind::Real;
        break;
    case 0x3:
        if (marker == 0x33 && fits(1, 8))
            kind = Kind::Date;
        break;
    case 0x4:
        if (readCount(count) && fits(count, 1))
            kind = Kind::Data;
        break;
    case 0x5:
        if (readCount(count) && fits(count, 1))
            kind = Kind::AsciiString;
        break;
    case 0x6:
        if (readCount(count) && fits(count, 2))
            kind = Kind::Utf16String;
        break;
    case 0x8:
        if (fits(1, low + 1))
            kind = Kind::Uid;
        break;
    case 0xA:
        if (readCount(count) && fits(count, m_refSize))
            kind = Kind::Array;
        break;
    case 0xB:
    case 0xC:
        if (readCount(count) && fits(count, m_refSize))
            kind = Kind::Set;
        break;
    case 0xD:
        if (readCount(count) && count <= UINT64_MAX / 2 && fits(count * 2, m_refSize))
            kind = Kind::Dictionary;
        break;
    default:
        break;
    }
    if (kind == Kind::Invalid)
        return object;
    object.kind = kind;
    object.start = cursor;
    object.count = count;
    return object;
}

std::span<const std::uint8_t> BinaryPlist::payload(const Object& object) const
{
    return m_bytes.subspan(
        object.start, object.kind == Kind::Utf16String ? object.count * 2 : object.count);
}

bool BinaryPlist::fitsSigned64(const Object& integer) const
{
    if (integer.count <= 8)
        return true;
    // Big-endian two's complement: the high half must only extend the sign of the low half.
    const std::uint64_t high = readBigEndian(integer.start, 8);
    const std::uint64_t low = readBigEndian(integer.start + 8, 8);
    const bool negative = (low >> 63) != 0;
    return high == (negative ? ~std::uint64_t { 0 } : 0);
}

} // namespace foundation
