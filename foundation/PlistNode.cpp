#include "foundation/PlistNode.h"

#include "foundation/BinaryPlist.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

namespace {

// libplist 2.2 reads every integer as an unsigned 64-bit number: a value above 2^63 - 1 would
// come back as a negative one, and one beyond 64 bits cut to its low bits. A Value holds signed
// 64-bit integers only, so such a property list is refused before libplist reads it (the JSON
// reader refuses the same values).
constexpr const char* integerBeyondRange
    = "the property list holds an integer beyond the 64-bit range of a number";

// ---------------------------------------------------------------------------------------------
// Binary property lists
//
// libplist copies an object each time it is referenced, recursing as it goes, so a small file
// whose containers share children (or nest a hundred thousand deep) makes it exhaust the stack
// or the memory. This pass reads only the trailer, the offset table and the container headers,
// and bounds both the nesting depth and the size of the tree libplist would build.

class BinaryPlistCheck {
public:
    explicit BinaryPlistCheck(const BinaryPlist& plist)
        : m_plist(plist)
    {
    }

    Result<void> run()
    {
        // Bound on the nodes libplist may build: every reference costs at least one byte, so a
        // tree much larger than the file can only come from shared containers.
        m_nodeBudget = static_cast<std::uint64_t>(m_plist.size()) * 16 + 1024;
        m_marks.assign(static_cast<std::size_t>(m_plist.objectCount()), Mark {});
        auto result = visit(m_plist.topObject());
        // Keep the scratch for the next parse on this thread, unless an outsize file grew it.
        if (m_marks.capacity() > (std::size_t { 1 } << 20))
            m_marks = {};
        return result;
    }

private:
    enum State : std::uint8_t { Unvisited, OnPath, Done };

    struct Mark {
        std::uint64_t size { 0 }; // nodes of the object's expanded tree, once Done
        State state { Unvisited };
        bool usableKey { false }; // checked as a dictionary key
    };

    struct Frame {
        BinaryPlist::Object container;
        std::uint64_t number; // the container's object number
        std::uint64_t next; // index of the next reference to follow
        std::uint64_t size; // nodes so far, this one included
    };

    static Result<void> fail(std::string message) { return Error { std::move(message) }; }

    static bool isContainer(BinaryPlist::Kind kind)
    {
        return kind == BinaryPlist::Kind::Array || kind == BinaryPlist::Kind::Set
            || kind == BinaryPlist::Kind::Dictionary;
    }

    Result<void> visit(std::uint64_t root)
    {
        std::vector<Frame> stack;
        // Marks a leaf done, or pushes a container to walk.
        auto enter = [&](std::uint64_t number) -> Result<void> {
            const BinaryPlist::Object object = m_plist.object(number);
            if (object.kind == BinaryPlist::Kind::Invalid)
                return fail("the binary property list has a malformed object");
            if (object.kind == BinaryPlist::Kind::Integer && !m_plist.fitsSigned64(object))
                return fail(integerBeyondRange);
            if (!isContainer(object.kind)) {
                m_marks[number].size = 1;
                m_marks[number].state = Done;
                return {};
            }
            if (stack.size() >= static_cast<std::size_t>(PlistNode::maxDepth))
                return fail("the property list nests deeper than "
                    + std::to_string(PlistNode::maxDepth) + " levels");
            m_marks[number].state = OnPath;
            stack.push_back(Frame { object, number, 0, 1 });
            return {};
        };

        if (auto entered = enter(root); !entered)
            return entered;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == BinaryPlist::referenceCount(frame.container)) {
                m_marks[frame.number].size = frame.size;
                m_marks[frame.number].state = Done;
                const std::uint64_t size = frame.size;
                stack.pop_back();
                if (!stack.empty() && !addSize(stack.back(), size))
                    return fail("the binary property list expands beyond any real record");
                continue;
            }
            const bool isKey = frame.container.kind == BinaryPlist::Kind::Dictionary
                && frame.next < frame.container.count;
            const std::uint64_t child = m_plist.reference(frame.container, frame.next++);
            if (child >= m_plist.objectCount())
                return fail("the binary property list refers to a missing object");
            if (isKey && !m_marks[child].usableKey) {
                if (!usableKey(m_plist.object(child)))
                    return fail("the binary property list has a dictionary key that is not text");
                m_marks[child].usableKey = true; // keys are shared: check each once
            }
            switch (m_marks[child].state) {
            case Done:
                if (!addSize(frame, m_marks[child].size))
                    return fail("the binary property list expands beyond any real record");
                break;
            case OnPath:
                return fail("the binary property list refers to itself in a cycle");
            case Unvisited: {
                auto entered = enter(child);
                if (!entered)
                    return entered;
                if (m_marks[child].state == Done && !addSize(stack.back(), 1))
                    return fail("the binary property list expands beyond any real record");
                break;
            }
            }
        }
        return {};
    }

    // libplist asserts (and aborts) on a key holding a NUL character; keys must be text anyway.
    bool usableKey(const BinaryPlist::Object& key) const
    {
        if (key.kind == BinaryPlist::Kind::AsciiString) {
            const auto bytes = m_plist.payload(key);
            return std::find(bytes.begin(), bytes.end(), 0) == bytes.end();
        }
        if (key.kind == BinaryPlist::Kind::Utf16String) {
            const auto bytes = m_plist.payload(key);
            for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
                if (bytes[i] == 0 && bytes[i + 1] == 0)
                    return false;
            return true;
        }
        return false;
    }

    bool addSize(Frame& frame, std::uint64_t size) const
    {
        frame.size += size;
        return frame.size <= m_nodeBudget;
    }

    const BinaryPlist& m_plist;
    std::uint64_t m_nodeBudget { 0 };
    // One mark per object. Thread-local scratch: a large allocation per parse makes glibc's
    // malloc consolidate all the small blocks libplist just freed, which costs more than the check.
    static thread_local std::vector<Mark> m_marks;
};

thread_local std::vector<BinaryPlistCheck::Mark> BinaryPlistCheck::m_marks;

// ---------------------------------------------------------------------------------------------
// XML property lists
//
// One scan of the tags: an upper bound on the nesting of <array> and <dict> elements (libplist's
// own parser and tree release recurse per level), and the text of every <integer> element.

// Whether an <integer> element's text, read as libplist reads it (blanks around it, an optional
// sign, then strtoull's base 0: "0x" hexadecimal, a leading 0 octal, else decimal), lies in the
// signed 64-bit range. Text that is not a number at all is left to libplist.
bool integerTextFitsSigned64(std::string_view text)
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '0') {
        base = 8;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error]
        = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error == std::errc::result_out_of_range)
        return false;
    if (error != std::errc {})
        return true;
    constexpr std::uint64_t largest = std::numeric_limits<std::int64_t>::max();
    return magnitude <= (negative ? largest + 1 : largest);
}

Result<void> checkXml(std::span<const std::uint8_t> bytes)
{
    int depth = 0;
    const std::size_t size = bytes.size();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), size);
    auto startsWith = [&](std::size_t at, std::string_view word) {
        return text.substr(at, word.size()) == word;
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
                return Error { "the property list nests deeper than "
                    + std::to_string(PlistNode::maxDepth) + " levels" };
        } else if (startsWith(i + 1, "integer>")) {
            const std::size_t start = i + 1 + std::strlen("integer>");
            const std::size_t end = std::min(text.find('<', start), size);
            if (!integerTextFitsSigned64(text.substr(start, end - start)))
                return Error { integerBeyondRange };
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
    if (BinaryPlist::looksBinary(bytes)) {
        auto plist = BinaryPlist::open(bytes);
        if (!plist)
            return plist.error();
        if (auto checked = BinaryPlistCheck(*plist).run(); !checked)
            return checked.error();
        plist_from_bin(text, length, &node);
        if (node == nullptr)
            return Error { "the binary property list is malformed" };
    } else {
        if (auto checked = checkXml(bytes); !checked)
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
    Data out(
        reinterpret_cast<std::uint8_t*>(bytes), reinterpret_cast<std::uint8_t*>(bytes) + length);
    if (format == Format::Binary)
        plist_to_bin_free(bytes);
    else
        plist_to_xml_free(bytes);
    return out;
}

} // namespace foundation
