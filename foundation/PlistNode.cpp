#include "foundation/PlistNode.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace foundation {

namespace {

// ---------------------------------------------------------------------------------------------
// Binary property lists
//
// libplist copies an object each time it is referenced, recursing as it goes, so a small file
// whose containers share children (or nest a hundred thousand deep) makes it exhaust the stack
// or the memory. This pass reads only the trailer, the offset table and the container headers,
// and bounds both the nesting depth and the size of the tree libplist would build.

std::uint64_t readBigEndian(const std::uint8_t* bytes, unsigned size)
{
    std::uint64_t value = 0;
    for (unsigned i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

class BinaryPlistCheck {
public:
    explicit BinaryPlistCheck(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }

    Result<void> run()
    {
        constexpr std::size_t headerSize = 8;
        constexpr std::size_t trailerSize = 32;
        if (m_bytes.size() < headerSize + trailerSize + 1)
            return fail("the binary property list is truncated");
        const std::uint8_t* trailer = m_bytes.data() + m_bytes.size() - trailerSize;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_objectCount = readBigEndian(trailer + 8, 8);
        const std::uint64_t top = readBigEndian(trailer + 16, 8);
        m_tableOffset = readBigEndian(trailer + 24, 8);
        const std::uint64_t tableLimit = m_bytes.size() - trailerSize;
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return fail("the binary property list has a bad trailer");
        if (m_objectCount == 0 || top >= m_objectCount || m_tableOffset < headerSize || m_tableOffset > tableLimit)
            return fail("the binary property list has a bad trailer");
        if (m_objectCount > (tableLimit - m_tableOffset) / m_offsetSize)
            return fail("the binary property list's offset table is truncated");

        // Bound on the nodes libplist may build: every reference costs at least one byte, so a
        // tree much larger than the file can only come from shared containers.
        m_nodeBudget = static_cast<std::uint64_t>(m_bytes.size()) * 16 + 1024;
        m_state.assign(static_cast<std::size_t>(m_objectCount), Unvisited);
        m_size.assign(static_cast<std::size_t>(m_objectCount), 0);
        return visit(top);
    }

private:
    enum State : std::uint8_t { Unvisited, OnPath, Done };

    struct Frame {
        std::uint64_t object;
        std::uint64_t refsStart; // byte offset of the first reference
        std::uint64_t refCount;
        std::uint64_t next; // index of the next reference to follow
        std::uint64_t size; // nodes so far, this one included
    };

    static Result<void> fail(std::string message) { return Error { std::move(message) }; }

    // The byte offset of an object, or nothing when it points outside the object area.
    std::optional<std::uint64_t> offsetOf(std::uint64_t object) const
    {
        std::uint64_t offset = readBigEndian(m_bytes.data() + m_tableOffset + object * m_offsetSize, m_offsetSize);
        if (offset < 8 || offset >= m_tableOffset)
            return std::nullopt;
        return offset;
    }

    // Reads a container header at `offset`: the number of references and where they start.
    // Answers false for a malformed header; `isContainer` tells a leaf, left to libplist.
    bool containerAt(std::uint64_t offset, bool& isContainer, std::uint64_t& refsStart, std::uint64_t& refCount) const
    {
        const std::uint8_t marker = m_bytes[offset];
        const unsigned kind = marker >> 4;
        isContainer = kind == 0xA || kind == 0xB || kind == 0xC || kind == 0xD;
        if (!isContainer)
            return true;
        std::uint64_t count = marker & 0x0F;
        std::uint64_t cursor = offset + 1;
        if (count == 0x0F) {
            if (cursor >= m_tableOffset)
                return false;
            const std::uint8_t intMarker = m_bytes[cursor];
            if ((intMarker >> 4) != 0x1 || (intMarker & 0x0F) > 3)
                return false;
            const unsigned intSize = 1u << (intMarker & 0x0F);
            if (cursor + 1 + intSize > m_tableOffset)
                return false;
            count = readBigEndian(m_bytes.data() + cursor + 1, intSize);
            cursor += 1 + intSize;
        }
        const std::uint64_t refs = kind == 0xD ? count * 2 : count;
        if (kind == 0xD && count > std::numeric_limits<std::uint64_t>::max() / 2)
            return false;
        if (refs > (m_tableOffset - cursor) / m_refSize)
            return false;
        refsStart = cursor;
        refCount = refs;
        return true;
    }

    Result<void> visit(std::uint64_t root)
    {
        std::vector<Frame> stack;
        auto push = [&](std::uint64_t object) -> Result<void> {
            auto offset = offsetOf(object);
            if (!offset)
                return fail("the binary property list has an object outside its data");
            bool isContainer = false;
            std::uint64_t refsStart = 0;
            std::uint64_t refCount = 0;
            if (!containerAt(*offset, isContainer, refsStart, refCount))
                return fail("the binary property list has a malformed container");
            if (!isContainer) {
                m_state[object] = Done;
                m_size[object] = 1;
                return {};
            }
            if (stack.size() >= static_cast<std::size_t>(PlistNode::maxDepth))
                return fail("the property list nests deeper than " + std::to_string(PlistNode::maxDepth) + " levels");
            m_state[object] = OnPath;
            stack.push_back(Frame { object, refsStart, refCount, 0, 1 });
            return {};
        };

        if (auto pushed = push(root); !pushed)
            return pushed;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.refCount) {
                m_state[frame.object] = Done;
                m_size[frame.object] = frame.size;
                std::uint64_t size = frame.size;
                stack.pop_back();
                if (!stack.empty() && !addSize(stack.back(), size))
                    return fail("the binary property list expands beyond any real record");
                continue;
            }
            const std::uint64_t child
                = readBigEndian(m_bytes.data() + frame.refsStart + frame.next * m_refSize, m_refSize);
            ++frame.next;
            if (child >= m_objectCount)
                return fail("the binary property list refers to a missing object");
            switch (m_state[child]) {
            case Done:
                if (!addSize(frame, m_size[child]))
                    return fail("the binary property list expands beyond any real record");
                break;
            case OnPath:
                return fail("the binary property list refers to itself in a cycle");
            case Unvisited: {
                auto pushed = push(child);
                if (!pushed)
                    return pushed;
                if (m_state[child] == Done && !addSize(stack.back(), 1))
                    return fail("the binary property list expands beyond any real record");
                break;
            }
            }
        }
        return {};
    }

    bool addSize(Frame& frame, std::uint64_t size) const
    {
        frame.size += size;
        return frame.size <= m_nodeBudget;
    }

    std::span<const std::uint8_t> m_bytes;
    unsigned m_offsetSize { 0 };
    unsigned m_refSize { 0 };
    std::uint64_t m_objectCount { 0 };
    std::uint64_t m_tableOffset { 0 };
    std::uint64_t m_nodeBudget { 0 };
    std::vector<State> m_state;
    std::vector<std::uint64_t> m_size;
};

// ---------------------------------------------------------------------------------------------
// XML property lists
//
// An upper bound on the nesting of <array> and <dict> elements, found by a scan of the tags;
// libplist's own parser and tree release recurse per level.
Result<void> checkXmlDepth(std::span<const std::uint8_t> bytes)
{
    int depth = 0;
    const std::size_t size = bytes.size();
    auto startsWith = [&](std::size_t at, const char* word) {
        std::size_t length = std::strlen(word);
        return at + length <= size && std::memcmp(bytes.data() + at, word, length) == 0;
    };
    for (std::size_t i = 0; i + 1 < size; ++i) {
        if (bytes[i] != '<')
            continue;
        if (bytes[i + 1] == '/') {
            if (startsWith(i + 2, "array") || startsWith(i + 2, "dict"))
                --depth;
            continue;
        }
        if (startsWith(i + 1, "array") || startsWith(i + 1, "dict")) {
            if (++depth > PlistNode::maxDepth)
                return Error { "the property list nests deeper than " + std::to_string(PlistNode::maxDepth) + " levels" };
        }
    }
    return {};
}

} // namespace

Result<PlistNode> PlistNode::parse(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return Error { "the property list is empty" };
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return Error { "the property list is too large" };
    const char* text = reinterpret_cast<const char*>(bytes.data());
    const auto length = static_cast<std::uint32_t>(bytes.size());
    plist_t node = nullptr;
    if (bytes.size() >= 8 && std::memcmp(text, "bplist00", 8) == 0) {
        if (auto checked = BinaryPlistCheck(bytes).run(); !checked)
            return checked.error();
        plist_from_bin(text, length, &node);
        if (node == nullptr)
            return Error { "the binary property list is malformed" };
    } else {
        if (auto checked = checkXmlDepth(bytes); !checked)
            return checked.error();
        plist_from_xml(text, length, &node);
        if (node == nullptr)
            return Error { "the bytes are not a property list (neither binary nor XML)" };
    }
    return PlistNode(node);
}

Result<Data> PlistNode::serialize(Format format) const
{
    if (m_node == nullptr)
        return Error { "there is no property list to write" };
    char* bytes = nullptr;
    std::uint32_t length = 0;
    if (format == Format::Binary)
        plist_to_bin(m_node, &bytes, &length);
    else
        plist_to_xml(m_node, &bytes, &length);
    if (bytes == nullptr)
        return Error { "libplist could not write the property list" };
    Data out(reinterpret_cast<std::uint8_t*>(bytes), reinterpret_cast<std::uint8_t*>(bytes) + length);
    if (format == Format::Binary)
        plist_to_bin_free(bytes);
    else
        plist_to_xml_free(bytes);
    return out;
}

} // namespace foundation
