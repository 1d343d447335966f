/*
 * Checks the exact bytes, lengths and exceptions of the AES functions used for settings records.
 * The digests are compared with fixed values first, because later tests use sha256 and sha1 to
 * work out the key or initial vector the cipher should have derived. Ciphertext made by OpenSSL
 * then anchors the encryption itself, and the remaining tests compare calls with each other or
 * decrypt what they encrypted. Calls to cipher itself cover what needs its full parameter list,
 * such as a supplied output buffer or an invalid operation. The tests share no state and can run
 * in any order.
 */
#include "store/Cipher.h"

#include "store/AESData.h"
#include "store/CryptoException.h"

#include <gtest/gtest.h>
#include <string>

namespace kestrum {
namespace {

// Copies just the characters, with no terminating zero, so a literal's visible length is the
// length of the key, vector or block it stands for.
Bytes bytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// Reads two digits per byte, so "a999" gives 169 and 153. A lone last digit is dropped by the loop
// condition, and a pair that starts with no hex digit makes std::stoi throw.
Bytes fromHex(std::string_view hex)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

TEST(CipherTest, DigestsMatchKnownValues)
{
    EXPECT_EQ(sha256(bytes("abc")),
        fromHex("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // This is the key the OpenSSL test depends on. With the digest fixed here, a mismatch there
    // points at the cipher and not at the hash.
    EXPECT_EQ(sha256(bytes("moonlitpath")),
        fromHex("1c99658187b425e095763cdc3193ea95789be07c43424401d0182e77cdd6a48b"));
    // Only the first 16 bytes of the SHA-1 digest are kept.
    EXPECT_EQ(sha1(bytes("abc")), fromHex("a9993e364706816aba3e25717850c26c"));
    EXPECT_EQ(sha1({}).size(), 16u);
}

// Expected bytes come from `openssl enc -aes-256-cbc` with the SHA-256 of the passphrase as key
// and a zero initial vector.
TEST(CipherTest, MatchesOpenSSLCommandLine)
{
    struct Case {
        std::string plain;
        std::string cipherHex;
    };
    // Plain lengths 0, 43 and 32 cover no data, a partial last block and whole blocks. They give
    // 16, 48 and 48 bytes, since padding always adds at least one byte.
    const Case cases[] = {
        { "", "2e9d2afaf555e46aebe2c37174838dd9" },
        { "The quick brown fox jumps over the lazy dog",
            "2b06cdb9a3f02a830aac32445dfdca37e4f723b1b97250ca5ae3d3bd24df813ac9a5c2ea2389eca18a6494"
            "3b600589cc" },
        { "0123456789abcdef0123456789abcdef",
            "05e3756566c4838d3e611b814d5912de9e36ac77923ce051fc6959af5dee60e67856030c436f79557015bd"
            "06355bece6" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        const Bytes expected = fromHex(c.cipherHex);
        EXPECT_EQ(AESData::encryptWithString(bytes(c.plain), "moonlitpath"), expected);
        // Fixed key and zero initial vector: the same input always gives the same bytes.
        EXPECT_EQ(AESData::encryptWithString(bytes(c.plain), "moonlitpath"), expected);
        EXPECT_EQ(AESData::decryptWithString(expected, "moonlitpath"), bytes(c.plain));
    }
}

TEST(CipherTest, EncryptedLengthIsNextWholeBlockAndRoundTrips)
{
    struct Case {
        std::size_t plainLength;
        std::size_t encryptedLength;
    };
    // With padding the length is (n / 16 + 1) * 16: 15 gives 16, 16 gives 32, and 1000 gives 63 *
    // 16 = 1008.
    const Case cases[]
        = { { 0, 16 }, { 1, 16 }, { 15, 16 }, { 16, 32 }, { 31, 32 }, { 32, 48 }, { 1000, 1008 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plainLength);
        Bytes plain(c.plainLength);
        // The pattern wraps at a byte, 255 at index 36 being followed by 6, and repeats only every
        // 256 bytes. Neighbouring blocks therefore differ, and a swapped or repeated one would
        // fail the round trip.
        for (std::size_t i = 0; i < plain.size(); ++i)
            plain[i] = static_cast<std::uint8_t>(i * 7 + 3);
        const auto encrypted = AESData::encryptWithString(plain, "pass");
        ASSERT_TRUE(encrypted);
        EXPECT_EQ(encrypted->size(), c.encryptedLength);
        EXPECT_EQ(AESData::decryptWithString(*encrypted, "pass"), plain);
    }
}

TEST(CipherTest, KeyOfExactly32BytesIsUsedUnhashed)
{
    const Bytes plain = bytes("settings record");
    const std::string key32 = "0123456789abcdef0123456789abcdef";
    struct Case {
        std::string passphrase;
        Bytes effectiveKey;
    };
    // Lengths 32, 33, 31 and 0. Only the first is used as it stands; the others become their
    // 32-byte SHA-256, and hashing that digest a second time would make those rows disagree.
    const Case cases[] = {
        { key32, bytes(key32) },
        { key32 + "!", sha256(bytes(key32 + "!")) },
        { key32.substr(1), sha256(bytes(key32.substr(1))) },
        { "", sha256({}) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passphrase);
        ASSERT_EQ(c.effectiveKey.size(), 32u);
        // A 32-byte key is never hashed, so handing the effective key over directly must agree.
        EXPECT_EQ(AESData::encryptWithString(plain, c.passphrase),
            AESData::encrypt(plain, c.effectiveKey));
    }
    // Both keys have 32 bytes and are used directly, so different results show that the key's
    // content matters and not just its length.
    EXPECT_NE(AESData::encrypt(plain, bytes(key32)), AESData::encrypt(plain, sha256(bytes(key32))));
}

// No vector means sixteen zero bytes, a vector of exactly 16 bytes is used unchanged, and one of
// any other length is replaced by the shortened SHA-1 digest. An empty vector counts as given, so
// it is hashed and does not fall back to zeros.
TEST(CipherTest, InitialVectorRule)
{
    const Bytes plain = bytes("an initial vector changes every block");
    const Bytes key = bytes("key");
    const Bytes zero(16, 0);
    const Bytes sixteen = bytes("sixteen bytes iv");
    const Bytes other = bytes("not sixteen bytes");
    struct Case {
        const char* name;
        std::optional<Bytes> given;
        Bytes effective;
    };
    const Case cases[] = {
        { "none", std::nullopt, zero },
        { "16 bytes", sixteen, sixteen },
        { "17 bytes", other, sha1(other) },
        { "empty", Bytes {}, sha1({}) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto encrypted = AESData::encryptWithInitial(plain, key, c.given);
        EXPECT_EQ(encrypted, AESData::encryptWithInitial(plain, key, c.effective));
        ASSERT_TRUE(encrypted);
        // The vector is not taken from the encrypted data: the reader has to pass the same one
        // again, and decryption must apply the same rule to it.
        EXPECT_EQ(AESData::decryptWithInitial(*encrypted, key, c.given), plain);
    }
    // Without this check the rows above would also agree if the vector were ignored altogether.
    EXPECT_NE(AESData::encryptWithInitial(plain, key, sixteen), AESData::encrypt(plain, key));
}

TEST(CipherTest, OptionsWordSelectsPaddingAndMode)
{
    const Bytes key = bytes("key");
    const Bytes block = bytes("exactly 16 bytes");
    // Two identical blocks, so that the output shows whether a block depends on the one before it.
    Bytes twoBlocks = block;
    twoBlocks.insert(twoBlocks.end(), block.begin(), block.end());

    // Padding off: no extra block.
    const auto unpadded = AESData::encryptWithPadding(twoBlocks, key, 0);
    ASSERT_TRUE(unpadded);
    // Options 0 means CBC without padding, so 32 bytes stay 32; padding would have made them 48.
    EXPECT_EQ(unpadded->size(), 32u);
    EXPECT_EQ(AESData::decryptWithPadding(*unpadded, key, 0), twoBlocks);

    // ECB: equal plain blocks give equal cipher blocks and the initial vector plays no part.
    const auto ecb = AESData::encryptWithInitialAndPadding(
        twoBlocks, key, bytes("sixteen bytes iv"), CipherOptionECBMode);
    ASSERT_TRUE(ecb);
    EXPECT_EQ(Bytes(ecb->begin(), ecb->begin() + 16), Bytes(ecb->begin() + 16, ecb->end()));
    EXPECT_EQ(ecb, AESData::encryptWithPadding(twoBlocks, key, CipherOptionECBMode));
    // CBC chains the blocks.
    EXPECT_NE(Bytes(unpadded->begin(), unpadded->begin() + 16),
        Bytes(unpadded->begin() + 16, unpadded->end()));
    EXPECT_EQ(AESData::decryptWithPadding(*ecb, key, CipherOptionECBMode), twoBlocks);

    const auto ecbPadded
        = AESData::encryptWithPadding(block, key, CipherOptionECBMode | CipherOptionPKCS7Padding);
    ASSERT_TRUE(ecbPadded);
    // Padding also works in ECB mode: one full block gains a second that holds nothing but
    // padding.
    EXPECT_EQ(ecbPadded->size(), 32u);
}

TEST(CipherTest, GivenOutputBufferIsSizedToWhatWasProduced)
{
    const Bytes key = bytes("key");
    const Bytes plain = bytes("seventeen bytes!!");
    // Seventeen bytes encrypt to 32, so these buffers are empty, too small, exact and too large.
    // None of the 0xAA filler may remain in the result, whose size must not depend on the buffer.
    for (std::size_t given : { 0u, 5u, 32u, 200u }) {
        SCOPED_TRACE(given);
        const auto encrypted = cipher(key, plain, std::nullopt, CipherOperation::Encrypt,
            CipherOptionPKCS7Padding, Bytes(given, 0xAA));
        EXPECT_EQ(encrypted, AESData::encrypt(plain, key));
    }
    const auto encrypted = AESData::encrypt(plain, key);
    const auto decrypted = cipher(key, *encrypted, std::nullopt, CipherOperation::Decrypt,
        CipherOptionPKCS7Padding, Bytes(500, 0xAA));
    EXPECT_EQ(decrypted, plain);
}

TEST(CipherTest, FailuresRaiseTheNamedExceptions)
{
    const Bytes key = bytes("key");
    // A block that ends in a zero byte never carries valid PKCS#7 padding once decrypted.
    Bytes zeroEnded(16, 0x41);
    zeroEnded.back() = 0;
    // Encrypted without padding so that the zero stays the last byte after decryption. PKCS#7
    // needs a value from 1 to 16 there.
    const Bytes badPadding = *AESData::encryptWithPadding(zeroEnded, key, 0);
    // A settings file read with another passphrase, or cut short.
    const Bytes record = bytes("a settings record of a few blocks, padded at the end");
    // The 52-byte record seals to 64 bytes. Cutting one byte leaves 63, which fails on alignment.
    // Cutting sixteen leaves 48, which is aligned but ends in the record's 48th character, 'e'
    // (101), and so fails on padding.
    const Bytes sealed = *AESData::encryptWithString(record, "moonlitpath");
    const Bytes truncated(sealed.begin(), sealed.end() - 1);
    const Bytes lastBlockMissing(sealed.begin(), sealed.end() - 16);

    struct Case {
        const char* what;
        CipherOperation operation;
        std::uint32_t options;
        Bytes input;
        std::string name;
        std::string reason;
    };
    const std::string alignmentName = "InputAlignmentException";
    const std::string alignmentReason = "Input size was not aligned properly. ";
    const std::string decodeName = "DecryptionException.";
    const std::string decodeReason = "Input data did not decode or decrypt properly.";
    // Alignment is reported ahead of padding: 33 bytes fail on their length even with padding on.
    // Empty input is aligned but has no padding to remove, so it counts as a decoding failure.
    const Case cases[] = {
        { "encrypt unaligned without padding", CipherOperation::Encrypt, 0, Bytes(17, 1),
            alignmentName, alignmentReason },
        { "decrypt unaligned without padding", CipherOperation::Decrypt, 0, Bytes(15, 1),
            alignmentName, alignmentReason },
        { "decrypt unaligned with padding", CipherOperation::Decrypt, 1, Bytes(33, 1),
            alignmentName, alignmentReason },
        { "ECB unaligned without padding", CipherOperation::Encrypt, CipherOptionECBMode,
            Bytes(3, 1), alignmentName, alignmentReason },
        { "bad padding", CipherOperation::Decrypt, 1, badPadding, decodeName, decodeReason },
        { "record cut short", CipherOperation::Decrypt, 1, truncated, alignmentName,
            alignmentReason },
        { "record missing its padded block", CipherOperation::Decrypt, 1, lastBlockMissing,
            decodeName, decodeReason },
        { "nothing to unpad", CipherOperation::Decrypt, 1, Bytes {}, decodeName, decodeReason },
        { "unknown operation", static_cast<CipherOperation>(7), 1, Bytes(16, 1),
            "IllegalParameterValueException", "Illegal parameter value." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            cipher(key, c.input, std::nullopt, c.operation, c.options);
            // Reached only when the call returns normally. Without it, a case that raised nothing
            // would pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const CryptoException& exception) {
            EXPECT_EQ(exception.name(), c.name);
            EXPECT_EQ(exception.reason(), c.reason);
        }
    }
    // The passphrase "key" leads to the same key that badPadding was made with, so the padding is
    // the only thing wrong here.
    EXPECT_THROW(AESData::decryptWithString(badPadding, "key"), CryptoException);

    // The wrong passphrase: the last block decrypts to noise whose padding does not check out.
    try {
        AESData::decryptWithString(sealed, "another passphrase");
        ADD_FAILURE() << "decrypted with the wrong passphrase";
    } catch (const CryptoException& exception) {
        EXPECT_EQ(exception.name(), decodeName);
        EXPECT_EQ(exception.reason(), decodeReason);
        // what() carries the reason alone, without the exception's name.
        EXPECT_STREQ(exception.what(), decodeReason.c_str());
    }
}

} // namespace
} // namespace kestrum
