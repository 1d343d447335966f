#include "store/PlainSettingsStore.h"

#include "StoreFixture.h"
#include "contracts/Paths.h"
#include "foundation/PropertyList.h"
#include "store/SettingsStore.h"

#include <gtest/gtest.h>
#include <string>

namespace kestrum::testing {
namespace {

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

using PlainSettingsStoreTest = StoreTest;

TEST_F(PlainSettingsStoreTest, RecordIsAPlainXmlPropertyList)
{
    EXPECT_EQ(PlainSettingsStore::getObjectWithKey(SettingsKey::LockSelf, false), std::nullopt);
    EXPECT_EQ(PlainSettingsStore::getObjectWithKey(SettingsKey::LockSelf, true), Value(false));
    EXPECT_EQ(PlainSettingsStore::removeObjectForMyKey(SettingsKey::LockSelf),
        SettingsWrite::NothingToWrite);
    EXPECT_FALSE(settingsFileExists());

    EXPECT_EQ(PlainSettingsStore::writeDictToSave(
                  Dictionary { { "NewLock", "NewMethod" }, { SettingsKey::LockSelf, true } }),
        SettingsWrite::Written);
    EXPECT_EQ(PlainSettingsStore::writeTempLockApps(Array { "com.apple.camera" }, false),
        SettingsWrite::Written);
    EXPECT_EQ(PlainSettingsStore::removeObjectForMyKey("NewLock"), SettingsWrite::Written);

    const auto bytes = settingsBytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "<?xml");
    auto record = foundation::readPropertyList(bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(*record,
        Value::dict({ { SettingsKey::LockSelf, true },
            { SettingsKey::TempAppCheck, Array { "com.apple.camera" } },
            { SettingsKey::TempUnlock, false } }));
    EXPECT_EQ(PlainSettingsStore::getObjectWithKey(SettingsKey::LockSelf, true), Value(true));
    EXPECT_EQ(PlainSettingsStore::getObjectWithKey(std::nullopt, true), std::nullopt);
}

TEST_F(PlainSettingsStoreTest, FileThatIsNoPropertyListReadsEmptyAndIsNeverWrittenOver)
{
    struct Case {
        const char* what;
        foundation::Data bytes;
    };
    const Case cases[] = {
        { "not a property list", { 'n', 'o', 'p', 'e' } },
        { "property list of an array",
            *foundation::writePropertyList(Value::array({ "a" }), foundation::Format::Xml) },
        { "empty file", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putSettingsBytes(c.bytes);
        EXPECT_EQ(PlainSettingsStore::getObjectWithKey(SettingsKey::LockSelf, true), Value(false));
        EXPECT_EQ(
            PlainSettingsStore::writeDictToSave(Dictionary { { SettingsKey::LockSelf, true } }),
            SettingsWrite::Refused);
        EXPECT_EQ(PlainSettingsStore::removeObjectForMyKey(SettingsKey::LockSelf),
            SettingsWrite::Refused);
        EXPECT_EQ(settingsBytes(), c.bytes);
    }

    // The current edition's encrypted file is no property list either.
    ASSERT_TRUE(fs().removeFile(SettingsFilePath));
    SettingsStore::writeDictToSave(Dictionary { { SettingsKey::UniversalPassword, "1234" } });
    const auto encrypted = settingsBytes();
    // The write kept its good copy beside the file, and the copy is what a reader goes by when
    // it cannot read the file; without it nothing is read.
    EXPECT_EQ(
        PlainSettingsStore::getObjectWithKey(SettingsKey::UniversalPassword, false), Value("1234"));
    ASSERT_TRUE(fs().removeFile(paths::settingsGoodCopy));
    EXPECT_EQ(
        PlainSettingsStore::getObjectWithKey(SettingsKey::UniversalPassword, false), std::nullopt);
    EXPECT_EQ(PlainSettingsStore::writeTempLockApps(Array {}, true), SettingsWrite::Refused);
    EXPECT_EQ(settingsBytes(), encrypted);
}

TEST_F(PlainSettingsStoreTest, RecordWithoutAPropertyListFormKeepsTheOldFile)
{
    PlainSettingsStore::writeDictToSave(Dictionary { { SettingsKey::LockSelf, true } });
    const auto before = settingsBytes();
    // Property lists have no null.
    EXPECT_EQ(PlainSettingsStore::writeDictToSave(Dictionary { { "Nothing", Value::null() } }),
        SettingsWrite::Failed);
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(fs().listDirectory("/var/mobile/Library/Preferences"),
        (std::vector<std::string> { "com.tovu.kestrum.pro.plist",
            "com.tovu.kestrum.pro.plist.last-good", "com.tovu.kestrum.pro.plist.lock" }));
}

} // namespace
} // namespace kestrum::testing
