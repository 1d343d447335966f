#pragma once

// Text a person typed as a secret (a password, a safety word, an answer to a password
// question). Its bytes are wiped (OPENSSL_cleanse) whenever they are let go: when the text is
// cleared, replaced, shortened, moved from or destroyed, and when it grows into a larger buffer.
// So no buffer the project owns hands a typed password back to the allocator intact. Copies
// taken through text() are the taker's to keep short-lived.

#include <cstddef>
#include <string>
#include <string_view>

namespace foundation {

class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string_view text) { append(text); }
    SecretText(const SecretText& other) { append(other.text()); }
    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(const SecretText& other);
    SecretText& operator=(SecretText&& other) noexcept;
    ~SecretText() { wipe(m_text); }

    const std::string& text() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    std::size_t size() const { return m_text.size(); }

    // Replaces the text; the old bytes are wiped first.
    void assign(std::string_view text);
    void append(std::string_view text);
    // Drops everything from the byte offset on, wiping it.
    void truncate(std::size_t size);
    // Wipes the bytes (the buffer's whole capacity) and leaves the text empty.
    void clear() { wipe(m_text); }

    bool operator==(const SecretText& other) const { return m_text == other.m_text; }

    // Wipes every byte of the string's buffer (its whole capacity) and leaves it empty, for a
    // std::string the caller holds a secret in.
    static void wipe(std::string& text);

private:
    std::string m_text;
};

} // namespace foundation
