#pragma once

// The cipher layer under the settings file: SHA-256 and shortened SHA-1 digests, and one AES-256
// routine with the phone's cipher conventions (key and initial-vector rules, options word,
// output capacity, failure statuses). The byte-buffer operations in AESData are built on it.

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrum {

class CryptoException;

using Bytes = std::vector<std::uint8_t>;

enum class CipherOperation : std::uint32_t {
    Encrypt = 0,
    Decrypt = 1,
};

// Bits of the options word.
inline constexpr std::uint32_t CipherOptionPKCS7Padding = 1;
inline constexpr std::uint32_t CipherOptionECBMode = 2;

// Statuses of the cipher routine, numbered as the phone's own cipher routine numbers them.
enum class CipherStatus : int {
    Success = 0,
    ParamError = -4300,
    BufferTooSmall = -4301,
    MemoryFailure = -4302,
    AlignmentError = -4303,
    DecodeError = -4304,
    Unimplemented = -4305,
    Unspecified = -4308,
};

// The 32-byte SHA-256 digest of the input. Throws "SHA256Exception" if the digest routine fails.
Bytes sha256(const Bytes& input);

// The first 16 bytes of the SHA-1 digest of the input. Throws "SHA1Exception" if the digest
// routine fails.
Bytes sha1(const Bytes& input);

// Runs AES-256 over the input. A key that is not exactly 32 bytes long is replaced by its
// SHA-256 digest; no initial vector means 16 zero bytes, one of another length than 16 is
// replaced by its shortened SHA-1 digest. The output holds (input length / 16) * 16 + 16 bytes
// of room (a given output buffer is lengthened to that, never shortened first) and is cut to
// what the cipher produced. Throws CryptoException for the statuses from ParamError to
// Unimplemented; any other failure answers nothing.
std::optional<Bytes> cipher(Bytes key, const Bytes& input, std::optional<Bytes> initialVector,
    CipherOperation operation, std::uint32_t options, std::optional<Bytes> output = std::nullopt);

// The exception cipher() raises for a status, or nothing for a status it does not raise on.
std::optional<CryptoException> exceptionForCipherStatus(CipherStatus status);

} // namespace kestrum
