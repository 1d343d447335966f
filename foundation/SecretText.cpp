#include "foundation/SecretText.h"

#include <algorithm>
#include <openssl/crypto.h>

namespace foundation {

SecretText::SecretText(SecretText&& other) noexcept
{
    // A short text lives inside the object itself, so a swap copies it and leaves its bytes
    // behind in the other object's buffer: the moved-from object is wiped whole either way.
    m_text.swap(other.m_text);
    other.clear();
}

SecretText& SecretText::operator=(const SecretText& other)
{
    if (this != &other)
        assign(other.text());
    return *this;
}

SecretText& SecretText::operator=(SecretText&& other) noexcept
{
    if (this != &other) {
        clear();
        m_text.swap(other.m_text);
        other.clear();
    }
    return *this;
}

void SecretText::assign(std::string_view text)
{
    clear();
    append(text);
}

void SecretText::append(std::string_view text)
{
    const std::size_t needed = m_text.size() + text.size();
    if (needed > m_text.capacity()) {
        // Grow by hand, so the old buffer is wiped before the allocator takes it back.
        std::string larger;
        larger.reserve(std::max(needed, 2 * m_text.capacity()));
        larger.append(m_text);
        wipe(m_text);
        m_text.swap(larger);
    }
    m_text.append(text);
}

void SecretText::truncate(std::size_t size)
{
    if (size >= m_text.size())
        return;
    OPENSSL_cleanse(m_text.data() + size, m_text.size() - size);
    m_text.resize(size);
}

void SecretText::wipe(std::string& text)
{
    // Every byte the buffer holds, including any past the text's end that an earlier, longer
    // text left there.
    text.resize(text.capacity());
    OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

} // namespace foundation
