#include "store/GuardSettingsStore.h"

#include "StoreFixture.h"
#include "store/SettingsStore.h"

#include <gtest/gtest.h>

namespace kestrum::testing {
namespace {

using foundation::Dictionary;
using foundation::Value;

using GuardSettingsStoreTest = StoreTest;

TEST_F(GuardSettingsStoreTest, ReadsAnswerNothingWhileTheFileIsAbsent)
{
    struct Case {
        std::optional<std::string> key;
        bool isBool;
        std::optional<Value> withoutFile;
        std::optional<Value> withFile;
    };
    const Case cases[] = {
        { SettingsKey::DelayLock, false, std::nullopt, Value(true) },
        { SettingsKey::DelayLock, true, std::nullopt, Value(true) },
        { SettingsKey::LaunchButton, false, std::nullopt, std::nullopt },
        { SettingsKey::LaunchButton, true, std::nullopt, Value(false) },
        { std::nullopt, false, std::nullopt, std::nullopt },
        { std::nullopt, true, std::nullopt, Value(false) },
    };
    EXPECT_FALSE(GuardSettingsStore::doesKRMPlistFileExist());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.value_or("(missing)") + (c.isBool ? " as boolean" : ""));
        EXPECT_EQ(GuardSettingsStore::getObjectWithKey(c.key, c.isBool), c.withoutFile);
    }

    SettingsStore::writeDictToSave(Dictionary { { SettingsKey::DelayLock, true } });
    EXPECT_TRUE(GuardSettingsStore::doesKRMPlistFileExist());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.value_or("(missing)") + (c.isBool ? " as boolean" : ""));
        EXPECT_EQ(GuardSettingsStore::getObjectWithKey(c.key, c.isBool), c.withFile);
    }
}

TEST_F(GuardSettingsStoreTest, WriteOfNoChangesWritesNothing)
{
    for (const auto& changes :
        { std::optional<Dictionary>(), std::optional<Dictionary>(Dictionary {}) }) {
        EXPECT_EQ(GuardSettingsStore::writeDictToSave(changes), SettingsWrite::NothingToWrite);
        EXPECT_FALSE(settingsFileExists());
    }

    EXPECT_EQ(GuardSettingsStore::writeDictToSave(
                  Dictionary { { SettingsKey::DontShowPasswordDelayBool, true } }),
        SettingsWrite::Written);
    EXPECT_EQ(SettingsStore::getObjectWithKey(SettingsKey::DontShowPasswordDelayBool, false),
        Value(true));

    ageSettingsFile();
    GuardSettingsStore::writeDictToSave(Dictionary {});
    EXPECT_FALSE(settingsFileWasRewritten());
    // The pane rewrites the same record.
    SettingsStore::writeDictToSave(Dictionary {});
    EXPECT_TRUE(settingsFileWasRewritten());
}

} // namespace
} // namespace kestrum::testing
