#include "store/AESData.h"

namespace kestrum {

namespace {

Bytes utf8Bytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

} // namespace

std::optional<Bytes> AESData::encrypt(const Bytes& data, const Bytes& key)
{
    return encryptWithInitialAndPadding(data, key, std::nullopt, defaultOptions);
}

std::optional<Bytes> AESData::encryptWithString(const Bytes& data, std::string_view key)
{
    return encryptWithInitialAndPadding(data, utf8Bytes(key), std::nullopt, defaultOptions);
}

std::optional<Bytes> AESData::encryptWithInitial(
    const Bytes& data, const Bytes& key, const std::optional<Bytes>& initial)
{
    return encryptWithInitialAndPadding(data, key, initial, defaultOptions);
}

std::optional<Bytes> AESData::encryptWithPadding(
    const Bytes& data, const Bytes& key, std::uint32_t options)
{
    return encryptWithInitialAndPadding(data, key, std::nullopt, options);
}

std::optional<Bytes> AESData::encryptWithInitialAndPadding(
    const Bytes& data, const Bytes& key, const std::optional<Bytes>& initial, std::uint32_t options)
{
    return cipher(key, data, initial, CipherOperation::Encrypt, options);
}

std::optional<Bytes> AESData::decrypt(const Bytes& data, const Bytes& key)
{
    return decryptWithInitialAndPadding(data, key, std::nullopt, defaultOptions);
}

std::optional<Bytes> AESData::decryptWithString(const Bytes& data, std::string_view key)
{
    return decryptWithInitialAndPadding(data, utf8Bytes(key), std::nullopt, defaultOptions);
}

std::optional<Bytes> AESData::decryptWithInitial(
    const Bytes& data, const Bytes& key, const std::optional<Bytes>& initial)
{
    return decryptWithInitialAndPadding(data, key, initial, defaultOptions);
}

std::optional<Bytes> AESData::decryptWithPadding(
    const Bytes& data, const Bytes& key, std::uint32_t options)
{
    return decryptWithInitialAndPadding(data, key, std::nullopt, options);
}

std::optional<Bytes> AESData::decryptWithInitialAndPadding(
    const Bytes& data, const Bytes& key, const std::optional<Bytes>& initial, std::uint32_t options)
{
    return cipher(key, data, initial, CipherOperation::Decrypt, options);
}

} // namespace kestrum
