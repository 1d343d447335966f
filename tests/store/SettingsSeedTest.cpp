#include "store/SettingsSeed.h"

#include "StoreFixture.h"
#include "store/SettingsStore.h"

#include <gtest/gtest.h>
#include <set>

namespace kestrum::testing {
namespace {

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

using SettingsSeedTest = StoreTest;

TEST_F(SettingsSeedTest, SeedRecordHoldsEverySeededKey)
{
    const Dictionary seed = SettingsSeed::seedRecord("Owner's iPhone", "6.1.3");
    const Dictionary expected {
        { SettingsKey::LaunchButton, false },
        { SettingsKey::NoEnterButton, false },
        { SettingsKey::LockWiggle, false },
        { SettingsKey::LockAppDelete, false },
        { SettingsKey::DelayLock, false },
        { SettingsKey::LockSelf, true },
        { SettingsKey::ShowNumbers, true },
        { SettingsKey::FastLock, true },
        { SettingsKey::HideNotifs, true },
        { SettingsKey::LockAllFolder, false },
        { SettingsKey::EnableOnPhone, false },
        { SettingsKey::HiddenApplications, Array {} },
        { SettingsKey::Identifiers, Array {} },
        { SettingsKey::Version, "3.1.7" },
        { SettingsKey::iOS6, "6.1.3" },
        { SettingsKey::FirstOpened, "Owner's iPhone" },
    };
    EXPECT_EQ(seed, expected);
    const auto& order = SettingsSeed::seededKeys();
    EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), expected.size());
    for (const std::string& key : order)
        EXPECT_TRUE(expected.contains(key)) << key;
    EXPECT_EQ(order.back(), SettingsKey::FirstOpened);
}

TEST_F(SettingsSeedTest, SeedingOverARecordKeepsPasswordsAndMarkers)
{
    const Value lockEntry = Value::dict({ { LockEntryKey::BundleID, "com.apple.camera" } });
    SettingsStore::writeDictToSave(Dictionary {
        { SettingsKey::UniversalPassword, "1234" },
        { SettingsKey::SafetyWord, "otter" },
        { SettingsKey::CustomPasswords, Array { "1234", "77" } },
        { SettingsKey::FastModeApps, "Touched" },
        { SettingsKey::Identifiers, Array { lockEntry } },
        { SettingsKey::LockSelf, false },
    });
    SettingsStore::writeDictToSave(SettingsSeed::seedRecord("Phone", "6.0"));

    EXPECT_EQ(
        SettingsStore::getObjectWithKey(SettingsKey::UniversalPassword, false), Value("1234"));
    EXPECT_EQ(SettingsStore::getObjectWithKey(SettingsKey::SafetyWord, false), Value("otter"));
    EXPECT_EQ(SettingsStore::getObjectWithKey(SettingsKey::CustomPasswords, false),
        Value::array({ "1234", "77" }));
    EXPECT_EQ(SettingsStore::getObjectWithKey(SettingsKey::FastModeApps, false), Value("Touched"));
    EXPECT_EQ(SettingsStore::getObjectWithKey(SettingsKey::Identifiers, false), Value::array());
    EXPECT_EQ(SettingsStore::getObjectWithKey(SettingsKey::LockSelf, false), Value(true));
    EXPECT_EQ(SettingsStore::getObjectWithKey(SettingsKey::FirstOpened, false), Value("Phone"));
}

TEST_F(SettingsSeedTest, CustomPasswordsMigration)
{
    struct Case {
        const char* what;
        std::optional<Value> customPasswords;
        std::optional<Value> universalPassword;
        std::optional<Value> expected;
    };
    const Case cases[] = {
        { "password without list", std::nullopt, Value("1234"), Value::array({ "1234" }) },
        { "list present", Value::array({ "1234", "77" }), Value("1234"),
            Value::array({ "1234", "77" }) },
        { "empty list is not migrated", Value::array(), Value("1234"), Value::array() },
        { "no password", std::nullopt, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(fs().removeTree(SettingsFilePath));
        Dictionary record { { SettingsKey::FirstOpened, "Phone" } };
        if (c.customPasswords)
            record.emplace(SettingsKey::CustomPasswords, *c.customPasswords);
        if (c.universalPassword)
            record.emplace(SettingsKey::UniversalPassword, *c.universalPassword);
        SettingsStore::writeDictToSave(record);

        const bool migrates = !c.customPasswords && c.universalPassword;
        EXPECT_EQ(SettingsSeed::migrateCustomPasswords(), migrates);
        EXPECT_EQ(SettingsStore::getObjectWithKey(SettingsKey::CustomPasswords, false), c.expected);
        EXPECT_EQ(SettingsStore::getObjectWithKey(SettingsKey::UniversalPassword, false),
            c.universalPassword);
    }
}

} // namespace
} // namespace kestrum::testing
