#include "store/SettingsCodec.h"

#include <gtest/gtest.h>
#include <string>

namespace kestrum {
namespace {

using foundation::Data;
using foundation::Dictionary;

// An encrypted record comes back only under its own passphrase; every failure of the cipher,
// raised or answered, is reported as an error rather than an empty record.
TEST(SettingsCodecTest, EncryptedRecordDecodesOnlyUnderItsPassphrase)
{
    const Dictionary record { { "LockSelf", true }, { "UniversalPassword", "1234" } };
    const SettingsCodec codec(SettingsFormat::EncryptedArchive, "right");
    auto bytes = codec.encode(record);
    ASSERT_TRUE(bytes);
    auto decoded = codec.decode(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, record);

    struct Case {
        const char* name;
        std::string passphrase;
        Data bytes;
        std::string error;
    };
    const Case cases[] = {
        { "wrong passphrase", "wrong", *bytes,
            "does not decrypt: Input data did not decode or decrypt properly." },
        { "no bytes", "right", Data {},
            "does not decrypt: Input data did not decode or decrypt properly." },
        { "not whole blocks", "right", Data(bytes->begin(), bytes->begin() + 5),
            "does not decrypt: Input size was not aligned properly. " },
    };
    for (const auto& c : cases) {
        auto result = SettingsCodec(SettingsFormat::EncryptedArchive, c.passphrase).decode(c.bytes);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().message, c.error) << c.name;
    }
}

} // namespace
} // namespace kestrum
