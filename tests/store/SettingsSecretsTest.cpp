#include "store/SettingsSecrets.h"

#include "foundation/Json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kestrum::testing {
namespace {

using foundation::Value;

Value fromJson(const char* text)
{
    return *foundation::fromJson(nlohmann::json::parse(text));
}

TEST(SettingsSecretsTest, EveryPasswordAndTheSafetyWordAreMaskedAndNothingElse)
{
    struct Case {
        const char* key;
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        { "UniversalPassword", R"("1234")", R"("••••")" },
        { "SafetyWord", R"("moonriver")", R"("••••")" },
        { "SafetyWord", "42", R"("••••")" }, // a damaged record's number is a secret too
        { "CustomPasswords", R"(["1234", "9999"])", R"(["••••", "••••"])" },
        { "Identifiers",
            R"([{"BundleID": "com.apple.camera", "Password": "9999", "IsFolder": false}, "x"])",
            R"([{"BundleID": "com.apple.camera", "IsFolder": false, "Password": "••••"}, "x"])" },
        { "Identifiers", R"("not an array")", R"("not an array")" },
        { "LockSelf", "true", "true" },
        { "HiddenApplications", R"([{"AppName": "Camera", "Password": "kept"}])",
            R"([{"AppName": "Camera", "Password": "kept"}])" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsSecrets::masked(c.key, fromJson(c.stored)), fromJson(c.shown))
            << c.key << " " << c.stored;
    }

    const foundation::Dictionary record { { "UniversalPassword", "1234" }, { "LockSelf", true } };
    const foundation::Dictionary masked = SettingsSecrets::masked(record);
    EXPECT_EQ(masked.at("UniversalPassword"), Value(SettingsSecrets::mask));
    EXPECT_EQ(masked.at("LockSelf"), Value(true));
}

} // namespace
} // namespace kestrum::testing
