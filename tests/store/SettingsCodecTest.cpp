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

// A record no reader could open is refused when it is encoded, in every format, so no writer
// can leave such a file behind; one a little shallower is written and reads back.
TEST(SettingsCodecTest, RefusesARecordItsReadersWouldRefuse)
{
    auto nested = [](int levels) {
        foundation::Value value = "leaf";
        for (int i = 0; i < levels; ++i)
            value = foundation::Value::array({ value });
        return Dictionary { { "Note", value } };
    };
    for (SettingsFormat format : { SettingsFormat::EncryptedArchive, SettingsFormat::BareArchive,
             SettingsFormat::PlainPropertyList }) {
        const SettingsCodec codec(format, "passphrase");
        auto shallow = codec.encode(nested(500));
        ASSERT_TRUE(shallow) << shallow.error().message;
        auto decoded = codec.decode(*shallow);
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_EQ(*decoded, nested(500));

        auto deep = codec.encode(nested(513));
        ASSERT_FALSE(deep);
        EXPECT_NE(deep.error().message.find("could not be read back"), std::string::npos)
            << deep.error().message;
    }
}

} // namespace
} // namespace kestrum
