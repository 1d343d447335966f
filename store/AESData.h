#pragma once

#include "store/Cipher.h"

#include <optional>
#include <string_view>

namespace kestrum {

// Byte-buffer encryption and decryption with AES-256. Each operation takes the buffer as its
// input, answers new bytes or nothing, and raises as cipher() does. The short forms default to
// no initial vector (16 zero bytes) and the options word 1 (PKCS#7 padding, CBC mode), and all
// of them end in the "WithInitialAndPadding" form of their group.
class AESData {
public:
    static std::optional<Bytes> encrypt(const Bytes& data, const Bytes& key);
    // The key is the UTF-8 bytes of the string.
    static std::optional<Bytes> encryptWithString(const Bytes& data, std::string_view key);
    static std::optional<Bytes> encryptWithInitial(
        const Bytes& data, const Bytes& key, const std::optional<Bytes>& initial);
    static std::optional<Bytes> encryptWithPadding(
        const Bytes& data, const Bytes& key, std::uint32_t options);
    static std::optional<Bytes> encryptWithInitialAndPadding(const Bytes& data, const Bytes& key,
        const std::optional<Bytes>& initial, std::uint32_t options);

    static std::optional<Bytes> decrypt(const Bytes& data, const Bytes& key);
    // The key is the UTF-8 bytes of the string.
    static std::optional<Bytes> decryptWithString(const Bytes& data, std::string_view key);
    static std::optional<Bytes> decryptWithInitial(
        const Bytes& data, const Bytes& key, const std::optional<Bytes>& initial);
    static std::optional<Bytes> decryptWithPadding(
        const Bytes& data, const Bytes& key, std::uint32_t options);
    static std::optional<Bytes> decryptWithInitialAndPadding(const Bytes& data, const Bytes& key,
        const std::optional<Bytes>& initial, std::uint32_t options);

    // The options word of the short forms: padding on, CBC mode.
    static constexpr std::uint32_t defaultOptions = CipherOptionPKCS7Padding;
};

} // namespace kestrum
