#include "foundation/BinaryPlistWriter.h"

#include "foundation/Utf8.h"

#include <bit>
#include <cassert>

namespace foundation {

namespace {

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint64_t value, unsigned size)
{
    for (unsigned i = size; i-- > 0;)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The fewest of 1, 2, 4 or 8 bytes that hold `value`.
unsigned widthFor(std::uint64_t value)
{
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFF)
        return 4;
    return 8;
}

unsigned log2Width(unsigned width)
{
    return static_cast<unsigned>(std::countr_zero(width));
}

} // namespace

BinaryPlistWriter::Number BinaryPlistWriter::addLeaf(std::span<const std::uint8_t> bytes)
{
    const std::uint64_t start = m_leafBytes.size();
    m_leafBytes.insert(m_leafBytes.end(), bytes.begin(), bytes.end());
    return addLeafFrom(start);
}

BinaryPlistWriter::Number BinaryPlistWriter::addLeafFrom(std::uint64_t start)
{
    m_objects.push_back(Object { Kind::Leaf, start, m_leafBytes.size() - start });
    return m_objects.size() - 1;
}

void BinaryPlistWriter::appendCount(
    std::vector<std::uint8_t>& out, std::uint8_t kind, std::uint64_t count)
{
    if (count < 15) {
        out.push_back(static_cast<std::uint8_t>(kind << 4 | count));
        return;
    }
    out.push_back(static_cast<std::uint8_t>(kind << 4 | 0x0F));
    const unsigned width = widthFor(count);
    out.push_back(static_cast<std::uint8_t>(0x10 | log2Width(width)));
    appendBigEndian(out, count, width);
}

BinaryPlistWriter::Number BinaryPlistWriter::addString(std::string_view utf8)
{
    auto [it, inserted] = m_strings.try_emplace(utf8, 0);
    if (!inserted)
        return it->second;
    const std::uint64_t start = m_leafBytes.size();
    bool ascii = true;
    for (char c : utf8)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        appendCount(m_leafBytes, 0x5, utf8.size());
        m_leafBytes.insert(m_leafBytes.end(), utf8.begin(), utf8.end());
    } else {
        std::uint64_t units = 0;
        for (std::size_t i = 0; i < utf8.size();)
            units += decodeUtf8(utf8, i) >= 0x10000 ? 2 : 1;
        appendCount(m_leafBytes, 0x6, units);
        for (std::size_t i = 0; i < utf8.size();) {
            char32_t c = decodeUtf8(utf8, i);
            if (c >= 0x10000) {
                c -= 0x10000;
                appendBigEndian(m_leafBytes, 0xD800 + (c >> 10), 2);
                appendBigEndian(m_leafBytes, 0xDC00 + (c & 0x3FF), 2);
            } else {
                appendBigEndian(m_leafBytes, c, 2);
            }
        }
    }
    it->second = addLeafFrom(start);
    return it->second;
}

BinaryPlistWriter::Number BinaryPlistWriter::addInteger(std::int64_t integer)
{
    auto [it, inserted] = m_integers.try_emplace(integer, 0);
    if (!inserted)
        return it->second;
    // Apple's writer: 1, 2 or 4 bytes (unsigned) when they hold it, else 8 (signed).
    const unsigned width = integer < 0 ? 8 : widthFor(static_cast<std::uint64_t>(integer));
    std::uint8_t bytes[9];
    bytes[0] = static_cast<std::uint8_t>(0x10 | log2Width(width));
    for (unsigned i = 0; i < width; ++i)
        bytes[1 + i] = static_cast<std::uint8_t>(
            static_cast<std::uint64_t>(integer) >> (8 * (width - 1 - i)));
    it->second = addLeaf(std::span(bytes, 1 + width));
    return it->second;
}

BinaryPlistWriter::Number BinaryPlistWriter::addReal(double real)
{
    const auto bits = std::bit_cast<std::uint64_t>(real);
    auto [it, inserted] = m_reals.try_emplace(bits, 0);
    if (!inserted)
        return it->second;
    std::uint8_t bytes[9];
    bytes[0] = 0x23;
    for (unsigned i = 0; i < 8; ++i)
        bytes[1 + i] = static_cast<std::uint8_t>(bits >> (8 * (7 - i)));
    it->second = addLeaf(std::span(bytes, 9));
    return it->second;
}

BinaryPlistWriter::Number BinaryPlistWriter::addBoolean(bool boolean)
{
    Number& number = m_booleans[boolean ? 1 : 0];
    if (number == ~Number { 0 }) {
        const std::uint8_t marker = boolean ? 0x09 : 0x08;
        number = addLeaf(std::span(&marker, 1));
    }
    return number;
}

BinaryPlistWriter::Number BinaryPlistWriter::addData(std::span<const std::uint8_t> data)
{
    const std::uint64_t start = m_leafBytes.size();
    appendCount(m_leafBytes, 0x4, data.size());
    m_leafBytes.insert(m_leafBytes.end(), data.begin(), data.end());
    return addLeafFrom(start);
}

BinaryPlistWriter::Number BinaryPlistWriter::addUid(std::uint64_t uid)
{
    auto [it, inserted] = m_uids.try_emplace(uid, 0);
    if (!inserted)
        return it->second;
    const unsigned width = widthFor(uid);
    std::uint8_t bytes[9];
    bytes[0] = static_cast<std::uint8_t>(0x80 | (width - 1));
    for (unsigned i = 0; i < width; ++i)
        bytes[1 + i] = static_cast<std::uint8_t>(uid >> (8 * (width - 1 - i)));
    it->second = addLeaf(std::span(bytes, 1 + width));
    return it->second;
}

BinaryPlistWriter::Number BinaryPlistWriter::reserve()
{
    m_objects.push_back(Object { Kind::Reserved, 0, 0 });
    return m_objects.size() - 1;
}

void BinaryPlistWriter::setArray(Number array, std::span<const Number> members)
{
    assert(array < m_objects.size() && m_objects[array].kind == Kind::Reserved
        && "setArray on an unreserved object");
    m_objects[array] = Object { Kind::Array, m_references.size(), members.size() };
    m_references.insert(m_references.end(), members.begin(), members.end());
}

void BinaryPlistWriter::setDictionary(
    Number dictionary, std::span<const Number> keys, std::span<const Number> values)
{
    assert(dictionary < m_objects.size() && m_objects[dictionary].kind == Kind::Reserved
        && "setDictionary on an unreserved object");
    assert(keys.size() == values.size() && "a dictionary needs as many values as keys");
    m_objects[dictionary] = Object { Kind::Dictionary, m_references.size(), keys.size() * 2 };
    m_references.insert(m_references.end(), keys.begin(), keys.end());
    m_references.insert(m_references.end(), values.begin(), values.end());
}

Data BinaryPlistWriter::finish(Number top) const
{
    const unsigned refSize = widthFor(m_objects.empty() ? 0 : m_objects.size() - 1);
    Data out;
    out.reserve(8 + m_leafBytes.size() + m_references.size() * refSize + m_objects.size() * 5 + 64);
    out.insert(out.end(), { 'b', 'p', 'l', 'i', 's', 't', '0', '0' });
    std::vector<std::uint64_t> offsets;
    offsets.reserve(m_objects.size());
    for (const Object& object : m_objects) {
        offsets.push_back(out.size());
        switch (object.kind) {
        case Kind::Leaf:
            out.insert(out.end(), m_leafBytes.begin() + static_cast<std::ptrdiff_t>(object.start),
                m_leafBytes.begin() + static_cast<std::ptrdiff_t>(object.start + object.length));
            break;
        case Kind::Array:
        case Kind::Dictionary: {
            const bool isArray = object.kind == Kind::Array;
            appendCount(out, isArray ? 0xA : 0xD, isArray ? object.length : object.length / 2);
            for (std::uint64_t i = 0; i < object.length; ++i)
                appendBigEndian(out, m_references[object.start + i], refSize);
            break;
        }
        case Kind::Reserved:
            assert(false && "a reserved container was never filled in");
            appendCount(out, 0xA, 0); // an empty array rather than broken bytes
            break;
        }
    }
    const std::uint64_t tableOffset = out.size();
    const unsigned offsetSize = widthFor(tableOffset);
    for (std::uint64_t offset : offsets)
        appendBigEndian(out, offset, offsetSize);
    out.insert(out.end(), 6, 0); // five unused bytes and the sort version
    out.push_back(static_cast<std::uint8_t>(offsetSize));
    out.push_back(static_cast<std::uint8_t>(refSize));
    appendBigEndian(out, m_objects.size(), 8);
    appendBigEndian(out, top, 8);
    appendBigEndian(out, tableOffset, 8);
    return out;
}

} // namespace foundation
