/*
 * Makes the access token by writing random bytes as hexadecimal text, and checks a candidate
 * against it without its timing telling which digits match.
 */
#include "sim/serve/ServeToken.h"

#include <array>
#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace sim {

foundation::Result<ServeToken> ServeToken::generate()
{
    std::array<unsigned char, 32> bytes {};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        return foundation::Error { "the random source gave no bytes for the access token" };
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        // The high four bits come first: the byte 0x3f becomes "3f".
        text += digits[byte >> 4];
        text += digits[byte & 0xf];
    }
    return ServeToken(std::move(text));
}

bool ServeToken::admits(std::string_view candidate) const
{
    // The length is no secret (every token has 64 digits); the digits are.
    if (candidate.size() != m_text.size() || m_text.empty())
        return false;
    // Reads m_text.size() bytes of both texts, so the length check above has to come first.
    return CRYPTO_memcmp(candidate.data(), m_text.data(), m_text.size()) == 0;
}

} // namespace sim
