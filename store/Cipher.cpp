#include "store/Cipher.h"

#include "store/CryptoException.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <openssl/evp.h>

namespace kestrum {

namespace {

constexpr std::size_t blockSize = 16;
constexpr std::size_t keySize = 32;

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

bool digest(const EVP_MD* algorithm, const Bytes& input, Bytes& output)
{
    unsigned char full[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), full, &length, algorithm, nullptr) != 1)
        return false;
    if (length < output.size())
        return false;
    std::copy(full, full + output.size(), output.begin());
    return true;
}

struct CipherRun {
    CipherStatus status { CipherStatus::Success };
    std::size_t produced { 0 };
};

// One call of the cipher routine, with the statuses the phone's routine gives for the same
// arguments: inputs that are not whole blocks are refused before any work unless padding is
// on for encryption, and a final block whose padding does not check out is a decode failure.
CipherRun runAES(const Bytes& key, const Bytes& initialVector, CipherOperation operation,
    std::uint32_t options, const Bytes& input, std::uint8_t* output, std::size_t capacity)
{
    if (operation != CipherOperation::Encrypt && operation != CipherOperation::Decrypt)
        return { CipherStatus::ParamError };
    if (key.size() != keySize || initialVector.size() != blockSize
        || input.size() > INT_MAX - blockSize)
        return { CipherStatus::ParamError };

    const bool encrypting = operation == CipherOperation::Encrypt;
    const bool padding = (options & CipherOptionPKCS7Padding) != 0;
    const bool ecb = (options & CipherOptionECBMode) != 0;
    const bool aligned = input.size() % blockSize == 0;

    if (!aligned && !(encrypting && padding))
        return { CipherStatus::AlignmentError };
    if (!encrypting && padding && input.empty())
        return { CipherStatus::DecodeError };

    const std::size_t needed
        = encrypting && padding ? (input.size() / blockSize + 1) * blockSize : input.size();
    if (capacity < needed)
        return { CipherStatus::BufferTooSmall };

    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context)
        return { CipherStatus::MemoryFailure };
    const EVP_CIPHER* algorithm = ecb ? EVP_aes_256_ecb() : EVP_aes_256_cbc();
    if (EVP_CipherInit_ex(
            context.get(), algorithm, nullptr, key.data(), initialVector.data(), encrypting ? 1 : 0)
        != 1)
        return { CipherStatus::Unspecified };
    EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0);

    // With padding on, the decryptor holds back the last block until the final call, which
    // writes at most one block: the capacity always leaves that block of room.
    int updated = 0;
    if (EVP_CipherUpdate(
            context.get(), output, &updated, input.data(), static_cast<int>(input.size()))
        != 1)
        return { CipherStatus::Unspecified };
    int finished = 0;
    if (EVP_CipherFinal_ex(context.get(), output + updated, &finished) != 1)
        return { encrypting ? CipherStatus::Unspecified : CipherStatus::DecodeError };
    return { CipherStatus::Success, static_cast<std::size_t>(updated + finished) };
}

} // namespace

Bytes sha256(const Bytes& input)
{
    Bytes output(32, 0);
    if (!digest(EVP_sha256(), input, output))
        throw CryptoException("SHA256Exception", "Unknown");
    return output;
}

Bytes sha1(const Bytes& input)
{
    Bytes output(16, 0);
    if (!digest(EVP_sha1(), input, output))
        throw CryptoException("SHA1Exception", "Unknown");
    return output;
}

std::optional<CryptoException> exceptionForCipherStatus(CipherStatus status)
{
    switch (status) {
    case CipherStatus::ParamError:
        return CryptoException("IllegalParameterValueException", "Illegal parameter value.");
    case CipherStatus::BufferTooSmall:
        return CryptoException(
            "InsufficentBufferException", "Insufficent buffer provided for specified operation.");
    case CipherStatus::MemoryFailure:
        return CryptoException("MemoryAllocationFailure.", "Memory allocation failure.");
    case CipherStatus::AlignmentError:
        return CryptoException("InputAlignmentException", "Input size was not aligned properly. ");
    case CipherStatus::DecodeError:
        return CryptoException(
            "DecryptionException.", "Input data did not decode or decrypt properly.");
    case CipherStatus::Unimplemented:
        return CryptoException("FunctionNotImplementedException",
            "Function not implemented for the current algorithm.");
    case CipherStatus::Success:
    case CipherStatus::Unspecified:
        break;
    }
    return std::nullopt;
}

std::optional<Bytes> cipher(Bytes key, const Bytes& input, std::optional<Bytes> initialVector,
    CipherOperation operation, std::uint32_t options, std::optional<Bytes> output)
{
    if (key.size() != keySize)
        key = sha256(key);

    const std::size_t capacity = (input.size() / blockSize) * blockSize + blockSize;
    Bytes buffer = output ? std::move(*output) : Bytes(capacity, 0);
    if (buffer.size() < capacity)
        buffer.resize(capacity, 0);

    Bytes vector = initialVector ? std::move(*initialVector) : Bytes(blockSize, 0);
    if (vector.size() != blockSize)
        vector = sha1(vector);

    const CipherRun run = runAES(key, vector, operation, options, input, buffer.data(), capacity);
    if (run.produced < buffer.size())
        buffer.resize(run.produced);

    if (run.status == CipherStatus::Success)
        return buffer;
    if (auto exception = exceptionForCipherStatus(run.status))
        throw *exception;
    return std::nullopt;
}

} // namespace kestrum
