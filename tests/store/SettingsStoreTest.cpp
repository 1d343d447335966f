#include "store/SettingsStore.h"

#include "StoreFixture.h"
#include "foundation/KeyedArchive.h"
#include "foundation/PropertyList.h"
#include "store/AESData.h"
#include "store/GuardSettingsStore.h"
#include "store/SettingsPassphrase.h"

#include <gtest/gtest.h>
#include <memory>
#include <openssl/evp.h>

namespace kestrum::testing {
namespace {

using foundation::Array;
using foundation::Data;
using foundation::Dictionary;
using foundation::Value;

using SettingsStoreTest = StoreTest;

Dictionary storedRecord()
{
    auto contents = SettingsStore::file().read();
    EXPECT_TRUE(contents.present()) << contents.problem;
    return contents.record;
}

// AES-256-CBC straight from OpenSSL, key SHA-256 of the passphrase, zero initial vector: what
// any outside reader of the file does, without the store's own cipher code.
std::optional<Data> decryptIndependently(const Data& bytes, const std::string& passphrase)
{
    unsigned char key[32];
    unsigned int keyLength = 0;
    EVP_Digest(passphrase.data(), passphrase.size(), key, &keyLength, EVP_sha256(), nullptr);
    const unsigned char iv[16] = {};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
        EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    Data plain(bytes.size() + 16);
    int updated = 0;
    int finished = 0;
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv) != 1
        || EVP_DecryptUpdate(
               context.get(), plain.data(), &updated, bytes.data(), static_cast<int>(bytes.size()))
            != 1
        || EVP_DecryptFinal_ex(context.get(), plain.data() + updated, &finished) != 1)
        return std::nullopt;
    plain.resize(static_cast<std::size_t>(updated + finished));
    return plain;
}

Data encryptedArchive(const Value& root, const std::string& passphrase)
{
    return *AESData::encryptWithString(foundation::encodeKeyedArchive(root), passphrase);
}

TEST_F(SettingsStoreTest, WithoutAFileNothingIsReadAndRemovalMakesNoFile)
{
    for (const char* key : { SettingsKey::LockSelf, SettingsKey::ShowNumbers,
             SettingsKey::UniversalPassword, "NoSuchKey" }) {
        SCOPED_TRACE(key);
        EXPECT_EQ(SettingsStore::getObjectWithKey(key, false), std::nullopt);
        EXPECT_EQ(SettingsStore::getObjectWithKey(key, true), Value(false));
    }
    EXPECT_EQ(
        SettingsStore::removeObjectForMyKey(SettingsKey::LockSelf), SettingsWrite::NothingToWrite);
    EXPECT_EQ(SettingsStore::writeDictToSave(std::nullopt), SettingsWrite::NothingToWrite);
    EXPECT_EQ(SettingsStore::writeTempLockApps(std::nullopt, true), SettingsWrite::NothingToWrite);
    EXPECT_FALSE(settingsFileExists());

    // A missing key reads nothing, even as a boolean.
    SettingsStore::writeDictToSave(Dictionary { { "Key", true } });
    EXPECT_EQ(SettingsStore::getObjectWithKey(std::nullopt, true), std::nullopt);
    EXPECT_EQ(SettingsStore::removeObjectForMyKey(std::nullopt), SettingsWrite::NothingToWrite);
}

TEST_F(SettingsStoreTest, EachWriteMergesIntoAFreshRead)
{
    const Value lockEntry = Value::dict({ { LockEntryKey::BundleID, "com.apple.camera" },
        { LockEntryKey::Password, "1234" }, { LockEntryKey::IsFolder, false } });
    EXPECT_EQ(
        SettingsStore::writeDictToSave(Dictionary { { SettingsKey::UniversalPassword, "1234" } }),
        SettingsWrite::Written);
    EXPECT_EQ(storedRecord(), (Dictionary { { SettingsKey::UniversalPassword, "1234" } }));

    struct Step {
        const char* what;
        std::function<SettingsWrite()> write;
        Dictionary expected;
    };
    const Step steps[] = {
        { "add a key",
            [&] {
                return SettingsStore::writeDictToSave(
                    Dictionary { { SettingsKey::Identifiers, Array { lockEntry } } });
            },
            { { SettingsKey::UniversalPassword, "1234" },
                { SettingsKey::Identifiers, Array { lockEntry } } } },
        { "replace a key",
            [] {
                return SettingsStore::writeDictToSave(
                    Dictionary { { SettingsKey::UniversalPassword, "98" } });
            },
            { { SettingsKey::UniversalPassword, "98" },
                { SettingsKey::Identifiers, Array { lockEntry } } } },
        { "no changes", [] { return SettingsStore::writeDictToSave(Dictionary {}); },
            { { SettingsKey::UniversalPassword, "98" },
                { SettingsKey::Identifiers, Array { lockEntry } } } },
        { "applications just locked",
            [] {
                return SettingsStore::writeTempLockApps(
                    Array { "com.apple.camera", "Games" }, false);
            },
            { { SettingsKey::UniversalPassword, "98" },
                { SettingsKey::Identifiers, Array { lockEntry } },
                { SettingsKey::TempAppCheck, Array { "com.apple.camera", "Games" } },
                { SettingsKey::TempUnlock, false } } },
        { "applications just unlocked",
            [] { return SettingsStore::writeTempLockApps(Array {}, true); },
            { { SettingsKey::UniversalPassword, "98" },
                { SettingsKey::Identifiers, Array { lockEntry } },
                { SettingsKey::TempAppCheck, Array {} }, { SettingsKey::TempUnlock, true } } },
        { "remove a key",
            [] { return SettingsStore::removeObjectForMyKey(SettingsKey::Identifiers); },
            { { SettingsKey::UniversalPassword, "98" }, { SettingsKey::TempAppCheck, Array {} },
                { SettingsKey::TempUnlock, true } } },
        { "remove an absent key", [] { return SettingsStore::removeObjectForMyKey("NoSuchKey"); },
            { { SettingsKey::UniversalPassword, "98" }, { SettingsKey::TempAppCheck, Array {} },
                { SettingsKey::TempUnlock, true } } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.write(), SettingsWrite::Written);
        EXPECT_EQ(storedRecord(), step.expected);
    }
    EXPECT_EQ(SettingsStore::getObjectWithKey(SettingsKey::UniversalPassword, false), Value("98"));
}

TEST_F(SettingsStoreTest, BooleanReadsUseTheValuesBooleanReading)
{
    struct Case {
        const char* what;
        Value stored;
        bool expected;
    };
    const Case cases[] = {
        { "YES", true, true },
        { "NO", false, false },
        { "non-zero number", 2, true },
        { "zero", 0, false },
        { "string YES", "YES", true },
        { "string 0", "0", false },
        { "padded string 1", "  01", true },
        { "other string", "hello", false },
        { "array", Value::array({ true }), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore::writeDictToSave(Dictionary { { "Flag", c.stored } });
        EXPECT_EQ(SettingsStore::getObjectWithKey("Flag", true), Value(c.expected));
        EXPECT_EQ(SettingsStore::getObjectWithKey("Flag", false), c.stored);
    }
}

TEST_F(SettingsStoreTest, EveryCallReadsTheFileAfresh)
{
    SettingsStore::writeDictToSave(Dictionary { { SettingsKey::LockSelf, true } });
    EXPECT_EQ(SettingsStore::getObjectWithKey(SettingsKey::LockSelf, true), Value(true));
    // Another process replaces the file behind the store's back.
    putSettingsBytes(
        encryptedArchive(Value::dict({ { SettingsKey::LockSelf, false } }), settingsPassphrase()));
    EXPECT_EQ(SettingsStore::getObjectWithKey(SettingsKey::LockSelf, true), Value(false));
    ASSERT_TRUE(fs().removeFile(SettingsFilePath));
    EXPECT_EQ(SettingsStore::getObjectWithKey(SettingsKey::LockSelf, false), std::nullopt);
}

TEST_F(SettingsStoreTest, FileIsTheEncryptedKeyedArchiveOfTheRecord)
{
    const Dictionary record {
        { SettingsKey::UniversalPassword, "1234" },
        { SettingsKey::ShowNumbers, true },
        { SettingsKey::HiddenApplications,
            Array { Value::dict(
                { { "AppName", "Notes" }, { "BundleID", "com.apple.mobilenotes" } }) } },
    };
    for (const char* passphrase : { "", "a passphrase the device sets" }) {
        SCOPED_TRACE(passphrase);
        if (*passphrase != '\0')
            setSettingsPassphrase(device(), passphrase);
        const std::string expectedPassphrase
            = *passphrase != '\0' ? passphrase : defaultSettingsPassphrase();
        EXPECT_EQ(settingsPassphrase(), expectedPassphrase);
        ASSERT_TRUE(fs().removeTree(SettingsFilePath));
        SettingsStore::writeDictToSave(record);

        const Data bytes = settingsBytes();
        EXPECT_EQ(bytes.size() % 16, 0u);
        auto plain = decryptIndependently(bytes, expectedPassphrase);
        ASSERT_TRUE(plain);
        auto archived = foundation::decodeKeyedArchive(*plain);
        ASSERT_TRUE(archived) << archived.error().message;
        EXPECT_EQ(*archived, Value(record));

        // Fixed key and zero initial vector: rewriting the same record gives the same bytes.
        SettingsStore::writeDictToSave(Dictionary {});
        EXPECT_EQ(settingsBytes(), bytes);
    }
    // The build's passphrase no longer opens a file written under the device's own.
    const SettingsFile withBuildPassphrase(fs(), std::string(SettingsFilePath),
        SettingsCodec(SettingsFormat::EncryptedArchive, defaultSettingsPassphrase()));
    EXPECT_EQ(withBuildPassphrase.read().state, SettingsFile::Contents::State::Unreadable);
}

TEST_F(SettingsStoreTest, FileWithoutAReadableRecordReadsAsNoneAndIsNeverReplaced)
{
    const std::string passphrase = settingsPassphrase();
    const Value record = Value::dict({ { SettingsKey::UniversalPassword, "1234" } });
    auto plainList = foundation::writePropertyList(record, foundation::Format::Xml);
    ASSERT_TRUE(plainList);
    const Data arrayArchive = foundation::encodeKeyedArchive(Value::array({ "a" }));

    struct Case {
        const char* what;
        Data bytes;
    };
    const Case cases[] = {
        { "not whole blocks", Data(37, 0x5a) },
        { "another passphrase", encryptedArchive(record, passphrase + "?") },
        { "not an archive",
            *AESData::encryptWithString(
                Data { 'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e' },
                passphrase) },
        { "archive of an array", *AESData::encryptWithString(arrayArchive, passphrase) },
        { "unencrypted archive", foundation::encodeKeyedArchive(record) },
        { "plain property list", *plainList },
        { "empty file", Data {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putSettingsBytes(c.bytes);
        EXPECT_EQ(SettingsStore::file().read().state, SettingsFile::Contents::State::Unreadable);
        EXPECT_EQ(
            SettingsStore::getObjectWithKey(SettingsKey::UniversalPassword, false), std::nullopt);
        EXPECT_EQ(
            SettingsStore::getObjectWithKey(SettingsKey::UniversalPassword, true), Value(false));
        EXPECT_EQ(GuardSettingsStore::getObjectWithKey(SettingsKey::UniversalPassword, true),
            Value(false));

        EXPECT_EQ(SettingsStore::writeDictToSave(Dictionary { { SettingsKey::LockSelf, true } }),
            SettingsWrite::Refused);
        EXPECT_EQ(SettingsStore::removeObjectForMyKey(SettingsKey::UniversalPassword),
            SettingsWrite::Refused);
        EXPECT_EQ(SettingsStore::writeTempLockApps(Array {}, true), SettingsWrite::Refused);
        EXPECT_EQ(GuardSettingsStore::writeDictToSave(
                      Dictionary { { SettingsKey::DontShowPasswordDelayBool, true } }),
            SettingsWrite::Refused);
        EXPECT_EQ(settingsBytes(), c.bytes);
    }
}

TEST_F(SettingsStoreTest, FailedWriteLeavesNoPartialFile)
{
    ASSERT_TRUE(fs().removeTree("/var/mobile/Library/Preferences"));
    EXPECT_EQ(SettingsStore::writeDictToSave(Dictionary { { SettingsKey::LockSelf, true } }),
        SettingsWrite::Failed);
    EXPECT_FALSE(fs().exists("/var/mobile/Library/Preferences"));

    // A settings path that is a folder is no record, and is left alone.
    ASSERT_TRUE(fs().createDirectories(SettingsFilePath));
    EXPECT_EQ(SettingsStore::writeDictToSave(Dictionary { { SettingsKey::LockSelf, true } }),
        SettingsWrite::Refused);
    EXPECT_EQ(fs().listDirectory("/var/mobile/Library/Preferences"),
        (std::vector<std::string> {
            "com.tovu.kestrum.pro.plist", "com.tovu.kestrum.pro.plist.lock" }));
    EXPECT_TRUE(fs().isDirectory(SettingsFilePath));
}

} // namespace
} // namespace kestrum::testing
