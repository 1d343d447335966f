// Every writer of the settings file against every way the disk can fail a whole-file write:
// the old file stays whole and readable, the caller is told, and the next write succeeds.

#include "StoreFixture.h"
#include "contracts/Paths.h"
#include "store/GuardSettingsStore.h"
#include "store/PlainSettingsStore.h"
#include "store/SettingsPassphrase.h"
#include "store/SettingsStore.h"
#include "support/WriteFaults.h"

#include <functional>
#include <gtest/gtest.h>

namespace kestrum::testing {
namespace {

using foundation::Array;
using foundation::Dictionary;

using WriteFaultTest = StoreTest;

struct Writer {
    const char* name;
    SettingsFile (*file)();
    std::function<SettingsWrite()> write;
    Dictionary expectedAfter; // the keys the write changes, as the record holds them after
};

TEST_F(WriteFaultTest, EverySettingsWriterKeepsTheOldFileAndReportsTheFailure)
{
    const Dictionary before { { "UniversalPassword", "1234" }, { "LockSelf", true } };
    const Array apps { "com.apple.camera" };
    const std::vector<Writer> writers = {
        { "pane merge", &SettingsStore::file,
            [] {
                return SettingsStore::writeDictToSave(Dictionary { { "LockSelf", false } });
            },
            { { "LockSelf", false } } },
        { "pane removal", &SettingsStore::file,
            [] { return SettingsStore::removeObjectForMyKey("LockSelf"); }, {} },
        { "pane locked applications", &SettingsStore::file,
            [&] { return SettingsStore::writeTempLockApps(apps, true); },
            { { "TempAppCheck", apps }, { "TempUnlock", true } } },
        { "guard merge", &GuardSettingsStore::file,
            [] {
                return GuardSettingsStore::writeDictToSave(Dictionary { { "DelayLock", true } });
            },
            { { "DelayLock", true } } },
        { "plain merge", &PlainSettingsStore::file,
            [] {
                return PlainSettingsStore::writeDictToSave(Dictionary { { "LockSelf", false } });
            },
            { { "LockSelf", false } } },
        { "plain removal", &PlainSettingsStore::file,
            [] { return PlainSettingsStore::removeObjectForMyKey("LockSelf"); }, {} },
    };

    for (const Writer& writer : writers) {
        for (const auto& fault : testsupport::fileWriteFaults()) {
            const std::string what = std::string(writer.name) + " / " + fault.name;
            const SettingsFile file = writer.file();
            ASSERT_EQ(file.replace(before), SettingsWrite::Written) << what;
            const foundation::Data oldBytes = settingsBytes();
            const foundation::Data oldCopy = fs().readFile(paths::settingsGoodCopy).bytes;
            ASSERT_FALSE(oldCopy.empty()) << what;

            fault.arm(fs().faults());
            EXPECT_EQ(writer.write(), SettingsWrite::Failed) << what;
            EXPECT_EQ(settingsBytes(), oldBytes) << what << ": the old file is whole";
            auto contents = file.read();
            ASSERT_TRUE(contents.present()) << what << ": " << contents.problem;
            EXPECT_EQ(contents.record, before) << what;
            EXPECT_EQ(fs().readFile(paths::settingsGoodCopy).bytes, oldCopy)
                << what << ": the copy is the old record's";
            EXPECT_EQ(fs().listDirectory("/var/mobile/Library/Preferences"),
                (std::vector<std::string> { "com.tovu.kestrum.pro.plist",
                    "com.tovu.kestrum.pro.plist.last-good", "com.tovu.kestrum.pro.plist.lock" }))
                << what << ": no temporary file is left";

            // The fault is gone: the same write goes through.
            EXPECT_EQ(writer.write(), SettingsWrite::Written) << what;
            Dictionary expected = before;
            if (writer.expectedAfter.empty())
                expected.erase("LockSelf");
            for (const auto& [key, value] : writer.expectedAfter)
                expected.insert_or_assign(key, value);
            EXPECT_EQ(file.read().record, expected) << what;
            EXPECT_NE(fs().readFile(paths::settingsGoodCopy).bytes, oldCopy)
                << what << ": the copy follows the write that went through";
        }
    }
}

// The copy is written after the file, atomically too: a fault in its write leaves the new file
// written (the write succeeded) and the previous copy whole, and the next write refreshes it.
TEST_F(WriteFaultTest, AFailedCopyStaysTheLastGoodOne)
{
    const SettingsFile file = SettingsStore::file();
    const Dictionary first { { "UniversalPassword", "1234" } };
    const Dictionary second { { "UniversalPassword", "5678" } };
    const SettingsCodec codec(SettingsFormat::EncryptedArchive, settingsPassphrase());
    auto copyRecord = [&] {
        auto decoded = codec.decode(fs().readFile(paths::settingsGoodCopy).bytes);
        return decoded ? *decoded : Dictionary {};
    };
    for (const auto& fault : testsupport::fileWriteFaults()) {
        SCOPED_TRACE(fault.name);
        ASSERT_EQ(file.replace(first), SettingsWrite::Written);
        fault.arm(fs().faults(), 1); // the file's own write goes through
        EXPECT_EQ(file.replace(second), SettingsWrite::Written);
        EXPECT_EQ(file.read().record, second);
        EXPECT_EQ(copyRecord(), first);
        EXPECT_EQ(file.replace(second), SettingsWrite::Written);
        EXPECT_EQ(copyRecord(), second);
    }
}

} // namespace
} // namespace kestrum::testing
