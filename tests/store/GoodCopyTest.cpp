// The last good copy of the settings record: which writes refresh it, what a reader answers
// when the file is damaged, that writes still leave a damaged file alone, and how the copy is
// put back or removed.

#include "StoreFixture.h"
#include "contracts/Paths.h"
#include "device/Subscription.h"
#include "store/GuardSettingsStore.h"
#include "store/PlainSettingsStore.h"
#include "store/SettingsPassphrase.h"
#include "store/SettingsStore.h"
#include "support/SettingsDamage.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kestrum::testing {
namespace {

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;
using State = SettingsFile::Contents::State;

class GoodCopyTest : public StoreTest {
protected:
    const Dictionary good { { "UniversalPassword", "1234" },
        { "Identifiers",
            Array { Value::dict({ { "BundleID", "com.apple.camera" }, { "Password", "1234" },
                { "IsFolder", false } }) } } };

    foundation::Data copyBytes() { return fs().readFile(paths::settingsGoodCopy).bytes; }

    // The copy as every edition reads it: the encrypted form.
    std::optional<Dictionary> copyRecord()
    {
        auto bytes = fs().readFile(paths::settingsGoodCopy);
        if (!bytes.ok())
            return std::nullopt;
        auto record = SettingsCodec(SettingsFormat::EncryptedArchive, settingsPassphrase())
                          .decode(bytes.bytes);
        if (!record)
            return std::nullopt;
        return *record;
    }
};

TEST_F(GoodCopyTest, EveryWriterKeepsTheCopyInTheEncryptedForm)
{
    struct Writer {
        const char* name;
        SettingsFile (*file)();
        std::function<SettingsWrite()> write;
    };
    const Writer writers[] = {
        { "pane merge", &SettingsStore::file,
            [] {
                return SettingsStore::writeDictToSave(Dictionary { { "LockSelf", true } });
            } },
        { "pane removal", &SettingsStore::file,
            [] { return SettingsStore::removeObjectForMyKey("UniversalPassword"); } },
        { "guard merge", &GuardSettingsStore::file,
            [] {
                return GuardSettingsStore::writeDictToSave(
                    Dictionary { { "DontShowPasswordDelayBool", true } });
            } },
        { "earlier editions' plain merge", &PlainSettingsStore::file,
            [] {
                return PlainSettingsStore::writeDictToSave(Dictionary { { "LockSelf", true } });
            } },
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        fs().removeFile(paths::settingsGoodCopy);
        ASSERT_EQ(writer.file().replace(good), SettingsWrite::Written);
        EXPECT_EQ(copyRecord(), good);
        ASSERT_EQ(writer.write(), SettingsWrite::Written);
        auto contents = writer.file().read();
        ASSERT_TRUE(contents.present()) << contents.problem;
        EXPECT_EQ(copyRecord(), contents.record) << "the copy follows every write";
    }
}

// Each damage, with and without a copy: readers answer the copy's record while there is one
// and no record otherwise; writes are refused and leave the damaged file and the copy alone.
TEST_F(GoodCopyTest, AnUnreadableFileReadsAsItsCopyAndIsNeverWrittenOver)
{
    const SettingsFile file = SettingsStore::file();
    ASSERT_EQ(file.replace(good), SettingsWrite::Written);
    const foundation::Data goodBytes = settingsBytes();
    const foundation::Data savedCopy = copyBytes();
    ASSERT_FALSE(savedCopy.empty());

    for (const auto& damage : testsupport::settingsDamages(good)) {
        for (bool withCopy : { true, false }) {
            SCOPED_TRACE(damage.name + (withCopy ? ", with a copy" : ", without a copy"));
            fs().removeFile(paths::settingsGoodCopy);
            if (withCopy) {
                ASSERT_TRUE(fs().writeFileAtomically(paths::settingsGoodCopy, savedCopy));
            }
            damage.put(fs(), SettingsFilePath, goodBytes);

            auto contents = file.read();
            EXPECT_EQ(contents.state, State::Unreadable);
            EXPECT_EQ(contents.fromGoodCopy, withCopy);
            EXPECT_EQ(contents.hasRecord(), withCopy);
            EXPECT_EQ(contents.record, withCopy ? good : Dictionary {});
            EXPECT_EQ(SettingsStore::getObjectWithKey("UniversalPassword", false),
                withCopy ? std::optional<Value>("1234") : std::nullopt);
            EXPECT_EQ(GuardSettingsStore::getObjectWithKey("UniversalPassword", false),
                withCopy ? std::optional<Value>("1234") : std::nullopt);

            const auto before = fs().readFile(SettingsFilePath);
            EXPECT_EQ(SettingsStore::writeDictToSave(Dictionary { { "LockSelf", true } }),
                SettingsWrite::Refused);
            EXPECT_EQ(GuardSettingsStore::writeDictToSave(
                          Dictionary { { "DontShowPasswordDelayBool", true } }),
                SettingsWrite::Refused);
            EXPECT_EQ(
                SettingsStore::removeObjectForMyKey("UniversalPassword"), SettingsWrite::Refused);
            const auto after = fs().readFile(SettingsFilePath);
            EXPECT_EQ(after.status, before.status);
            EXPECT_EQ(after.bytes, before.bytes);
            EXPECT_EQ(copyBytes(), withCopy ? savedCopy : foundation::Data {});
        }
    }
}

// The earlier editions' reader goes by the copy as well, also for an encrypted file it cannot
// read.
TEST_F(GoodCopyTest, ThePlainReaderGoesByTheCopyToo)
{
    ASSERT_EQ(PlainSettingsStore::file().replace(good), SettingsWrite::Written);
    const std::string junk = "junk";
    putSettingsBytes(foundation::Data(junk.begin(), junk.end()));
    EXPECT_EQ(PlainSettingsStore::getObjectWithKey("UniversalPassword", false), Value("1234"));
}

// A disk that damages what it was given without a word: the write is done, but the file does not
// read back as the record written, so the copy stays the last good one.
TEST_F(GoodCopyTest, AFileThatDoesNotReadBackLeavesThePreviousCopy)
{
    ASSERT_EQ(SettingsStore::file().replace(good), SettingsWrite::Written);
    const foundation::Data savedCopy = copyBytes();
    const auto host = hostSettingsPath();
    device::Subscription damaging
        = fs().observeReplacements([&](std::string_view path, const foundation::Data&) {
              if (path == SettingsFilePath)
                  std::filesystem::resize_file(host, 16); // past the disk's own checks
          });
    EXPECT_EQ(SettingsStore::writeDictToSave(Dictionary { { "LockSelf", true } }),
        SettingsWrite::Written);
    EXPECT_EQ(copyBytes(), savedCopy);
    EXPECT_EQ(SettingsStore::getObjectWithKey("LockSelf", false), std::nullopt)
        << "readers go by the copy";
    EXPECT_EQ(SettingsStore::getObjectWithKey("UniversalPassword", false), Value("1234"));
}

// A file that does not exist is the reset: nothing is stored, whatever copy is left.
TEST_F(GoodCopyTest, AMissingFileIgnoresTheCopy)
{
    ASSERT_EQ(SettingsStore::file().replace(good), SettingsWrite::Written);
    ASSERT_TRUE(fs().removeFile(SettingsFilePath));
    auto contents = SettingsStore::file().read();
    EXPECT_EQ(contents.state, State::Absent);
    EXPECT_FALSE(contents.hasRecord());
    EXPECT_FALSE(SettingsStore::getObjectWithKey("UniversalPassword", false));
    EXPECT_EQ(SettingsStore::writeDictToSave(Dictionary { { "LockSelf", true } }),
        SettingsWrite::Written);
    EXPECT_EQ(copyRecord(), (Dictionary { { "LockSelf", true } })) << "a new record, a new copy";
}

TEST_F(GoodCopyTest, RestoringWritesTheCopyInTheFilesOwnFormat)
{
    struct Case {
        const char* name;
        SettingsFile (*file)();
    };
    const Case cases[] = {
        { "encrypted", &SettingsStore::file },
        { "earlier editions' plain", &PlainSettingsStore::file },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsFile file = c.file();
        ASSERT_EQ(file.replace(good), SettingsWrite::Written);
        putSettingsBytes({});
        EXPECT_EQ(file.restoreGoodCopy(), SettingsWrite::Written);
        auto contents = file.read();
        ASSERT_TRUE(contents.present()) << contents.problem;
        EXPECT_EQ(contents.record, good);
    }

    // A copy written by the earlier edition restores as this edition's encrypted file: the
    // phone moved from iOS 5 keeps what it locked.
    ASSERT_EQ(PlainSettingsStore::file().replace(good), SettingsWrite::Written);
    EXPECT_FALSE(SettingsStore::file().read().present());
    EXPECT_EQ(SettingsStore::file().restoreGoodCopy(), SettingsWrite::Written);
    EXPECT_EQ(SettingsStore::file().read().record, good);

    // Nothing to put back.
    ASSERT_TRUE(fs().removeFile(paths::settingsGoodCopy));
    putSettingsBytes({});
    EXPECT_EQ(SettingsStore::file().restoreGoodCopy(), SettingsWrite::NothingToWrite);
    EXPECT_TRUE(settingsBytes().empty());
}

TEST_F(GoodCopyTest, RemovingTakesTheCopyWithTheFile)
{
    ASSERT_EQ(SettingsStore::file().replace(good), SettingsWrite::Written);
    EXPECT_TRUE(SettingsStore::file().remove());
    EXPECT_FALSE(fs().exists(SettingsFilePath));
    EXPECT_FALSE(fs().exists(paths::settingsGoodCopy));
    EXPECT_TRUE(SettingsStore::file().remove()) << "nothing left to remove is no failure";
}

} // namespace
} // namespace kestrum::testing
