#pragma once

// PlistNode: owns one libplist node tree (plist_t) and frees it once.
//
// The property-list and keyed-archive codecs build and read libplist trees directly; this is
// the one place their lifetime is managed. parse() is the only way outside bytes reach
// libplist: it checks what libplist 2.2 does not (nesting depth, bytes whose shared references
// would expand without bound, binary dictionary keys that are not text or hold a NUL, integers
// beyond the signed 64-bit range, which libplist would read as other numbers) before handing
// the bytes over.

#include "foundation/Result.h"
#include "foundation/Value.h"

#include <cstdint>
#include <plist/plist.h>
#include <span>
#include <utility>

namespace foundation {

enum class Format { Xml, Binary };

class PlistNode {
public:
    // Containers deeper than this are refused by every reader in foundation.
    static constexpr int maxDepth = 512;

    PlistNode() = default;
    explicit PlistNode(plist_t node)
        : m_node(node)
    {
    }
    PlistNode(PlistNode&& other) noexcept
        : m_node(std::exchange(other.m_node, nullptr))
    {
    }
    PlistNode& operator=(PlistNode&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.m_node, nullptr));
        return *this;
    }
    PlistNode(const PlistNode&) = delete;
    PlistNode& operator=(const PlistNode&) = delete;
    ~PlistNode() { reset(); }

    plist_t get() const { return m_node; }
    plist_t release() { return std::exchange(m_node, nullptr); }
    void reset(plist_t node = nullptr)
    {
        if (m_node != nullptr)
            plist_free(m_node);
        m_node = node;
    }
    explicit operator bool() const { return m_node != nullptr; }

    // Parses an XML or binary property list (told apart by the binary header).
    static Result<PlistNode> parse(std::span<const std::uint8_t> bytes);

    // Serialises the tree; an error only when libplist produces nothing.
    Result<Data> serialize(Format format) const;

private:
    plist_t m_node { nullptr };
};

} // namespace foundation
