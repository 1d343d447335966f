// Reads through a process's record cache answer exactly what an uncached read of the file
// answers, whatever became of the file since the last read: written by the store, by another
// process of the device, by another program (in place, with the old modification time put
// back), removed, unreadable, damaged, read under another passphrase or in another format. Two
// real processes writing in turn never make a cached read answer an older record.

#include "store/SettingsRecordCache.h"

#include "StoreFixture.h"
#include "foundation/KeyedArchive.h"
#include "foundation/PropertyList.h"
#include "store/AESData.h"
#include "store/GuardSettingsStore.h"
#include "store/PlainSettingsStore.h"
#include "store/SettingsPassphrase.h"
#include "store/SettingsStore.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrum::testing {
namespace {

using foundation::Data;
using foundation::Dictionary;
using foundation::Value;
using State = SettingsFile::Contents::State;

class SettingsRecordCacheTest : public StoreTest {
protected:
    // The file as a reader without a cache sees it, in the format and with the passphrase the
    // store uses now.
    SettingsFile uncached(SettingsFormat format)
    {
        return SettingsFile(
            fs(), std::string(SettingsFilePath), SettingsCodec(format, settingsPassphrase()));
    }

    // The store's reads in both formats, through the process's cache, against uncached reads.
    void expectCachedReadsAreFresh()
    {
        expectSame(SettingsStore::file().read(), uncached(SettingsFormat::EncryptedArchive).read());
        expectSame(
            PlainSettingsStore::file().read(), uncached(SettingsFormat::PlainPropertyList).read());
        expectSame(
            GuardSettingsStore::file().read(), uncached(SettingsFormat::EncryptedArchive).read());
    }

    static void expectSame(
        const SettingsFile::Contents& cached, const SettingsFile::Contents& fresh)
    {
        EXPECT_EQ(cached.state, fresh.state);
        EXPECT_EQ(exactly(cached.record), exactly(fresh.record));
        EXPECT_EQ(cached.problem, fresh.problem);
    }

    // The record as XML: equal only when every value has the same type too (YES is not 1).
    static std::string exactly(const Dictionary& record)
    {
        auto xml = foundation::writePropertyList(Value(record), foundation::Format::Xml);
        return xml ? std::string(xml->begin(), xml->end()) : "(cannot be written)";
    }

    Data encrypted(const Dictionary& record)
    {
        return *AESData::encryptWithString(
            foundation::encodeKeyedArchive(Value(record)), settingsPassphrase());
    }
};

const Dictionary firstRecord {
    { SettingsKey::UniversalPassword, "1234" },
    { SettingsKey::LockSelf, true },
    { SettingsKey::CustomPasswords, Value::array({ "1234", "group" }) },
};
// The same shape and length as firstRecord, so its file has the same size.
const Dictionary secondRecord {
    { SettingsKey::UniversalPassword, "5678" },
    { SettingsKey::LockSelf, true },
    { SettingsKey::CustomPasswords, Value::array({ "5678", "group" }) },
};

TEST_F(SettingsRecordCacheTest, EveryReadAnswersWhatTheFileHoldsNow)
{
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        { "merged by the store", [] { SettingsStore::writeDictToSave(secondRecord); } },
        { "merged by another process of the device",
            [this] {
                device::Process::Scope other(device().launch("com.example.other"));
                GuardSettingsStore::writeDictToSave(secondRecord);
            } },
        { "replaced by another writer, same size",
            [this] {
                ASSERT_EQ(encrypted(secondRecord).size(), settingsBytes().size());
                putSettingsBytes(encrypted(secondRecord));
            } },
        { "rewritten in place, same size, old modification time put back",
            [this] {
                const auto written = std::filesystem::last_write_time(hostSettingsPath());
                const Data bytes = encrypted(secondRecord);
                std::fstream file(
                    hostSettingsPath(), std::ios::in | std::ios::out | std::ios::binary);
                file.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size()));
                file.close();
                std::filesystem::last_write_time(hostSettingsPath(), written);
            } },
        { "rewritten with the very same bytes",
            [this] { putSettingsBytes(encrypted(firstRecord)); } },
        { "removed", [this] { ASSERT_TRUE(fs().removeFile(SettingsFilePath)); } },
        { "a folder in its place",
            [this] {
                ASSERT_TRUE(fs().removeFile(SettingsFilePath));
                ASSERT_TRUE(fs().createDirectories(SettingsFilePath));
            } },
        { "damaged", [this] { putSettingsBytes(Data(48, 0x5a)); } },
        { "read under another passphrase",
            [this] { setSettingsPassphrase(device(), "another passphrase"); } },
        { "written by the earlier editions",
            [this] {
                putSettingsBytes(
                    *foundation::writePropertyList(Value(firstRecord), foundation::Format::Xml));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setSettingsPassphrase(device(), std::nullopt);
        ASSERT_TRUE(fs().removeTree(SettingsFilePath));
        ASSERT_EQ(SettingsStore::writeDictToSave(firstRecord), SettingsWrite::Written);
        // The record is decoded and kept.
        ASSERT_EQ(
            SettingsStore::getObjectWithKey(SettingsKey::UniversalPassword, false), Value("1234"));

        c.change();
        expectCachedReadsAreFresh();

        // A merge starts from what the file holds now: never from a record kept for a file
        // that went, and never over a file that holds no readable record.
        const SettingsFile::Contents before = uncached(SettingsFormat::EncryptedArchive).read();
        const Data bytesBefore = settingsBytes();
        const SettingsWrite written
            = SettingsStore::writeDictToSave(Dictionary { { SettingsKey::TempUnlock, true } });
        if (before.state == State::Unreadable) {
            EXPECT_EQ(written, SettingsWrite::Refused);
            EXPECT_EQ(settingsBytes(), bytesBefore);
        } else {
            Dictionary expected = before.record;
            expected.insert_or_assign(SettingsKey::TempUnlock, true);
            EXPECT_EQ(written, SettingsWrite::Written);
            EXPECT_EQ(exactly(uncached(SettingsFormat::EncryptedArchive).read().record),
                exactly(expected));
        }
        expectCachedReadsAreFresh();
        if (fs().isDirectory(SettingsFilePath)) {
            ASSERT_TRUE(fs().removeTree(SettingsFilePath));
        }
    }
}

TEST_F(SettingsRecordCacheTest, KeepsTheRecordOfTheBytesItDecodedAndNoCallerChangesIt)
{
    ASSERT_EQ(SettingsStore::writeDictToSave(firstRecord), SettingsWrite::Written);
    auto cache = SettingsRecordCache::ofCurrentProcess();
    const SettingsCodec codec(SettingsFormat::EncryptedArchive, settingsPassphrase());
    const std::string path(SettingsFilePath);

    SettingsFile::Contents read = SettingsStore::file().read();
    ASSERT_TRUE(cache->find(path, codec, settingsBytes())) << "a read keeps what it decoded";
    EXPECT_FALSE(cache->find(path, codec, encrypted(secondRecord)));
    EXPECT_FALSE(cache->find(
        path, SettingsCodec(SettingsFormat::EncryptedArchive, "other"), settingsBytes()));

    // What a reader does with its copy stays its own.
    read.record[SettingsKey::UniversalPassword] = "changed";
    read.record.erase(SettingsKey::LockSelf);
    EXPECT_EQ(exactly(SettingsStore::file().read().record), exactly(firstRecord));

    // A write drops what was kept; so does a disabled cache, which then keeps nothing.
    SettingsStore::writeDictToSave(Dictionary { { SettingsKey::TempUnlock, true } });
    EXPECT_FALSE(cache->find(path, codec, encrypted(firstRecord)));
    cache->setEnabled(false);
    SettingsStore::file().read();
    EXPECT_FALSE(cache->find(path, codec, settingsBytes()));
    expectCachedReadsAreFresh();
}

// --- Two processes ---
//
// Both processes write the file in turn, each write a read-modify-write through its own cache
// under a lock of the two (so each write adds one to the stored sequence number), while this
// process also reads without the lock. Every record names its sequence number and holds
// content made from it, and every file of the run has the same size. A cached read taken
// between two uncached reads must answer a whole record whose number lies between theirs: an
// older record would be a stale answer, a mixed one a wrong decode.

constexpr int writesPerProcess = 120;
constexpr int readsPerWrite = 4;

std::string digits(long number, int width)
{
    std::string text = std::to_string(number);
    return std::string(
               static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))), '0')
        + text;
}

Dictionary numberedRecord(long sequence)
{
    return Dictionary {
        { "Sequence", digits(sequence, 8) },
        { "Content", digits(sequence * 7919 % 1000003, 7) },
        { "Padding", std::string(4096, 'p') },
    };
}

long sequenceOf(const SettingsFile::Contents& contents)
{
    if (!contents.present())
        return -1;
    auto found = contents.record.find("Sequence");
    return found == contents.record.end() ? -1 : std::stol(found->second.description());
}

// One write of the run: under the lock, the cached read equals the uncached one, and the next
// number is written through the cached file. False when the two reads differ.
bool writeNext(const SettingsFile& cached, const SettingsFile& fresh, int lockFile)
{
    ::flock(lockFile, LOCK_EX);
    const SettingsFile::Contents seen = cached.read();
    const SettingsFile::Contents truth = fresh.read();
    const bool same = seen.state == truth.state && Value(seen.record) == Value(truth.record);
    const bool written
        = cached.merge(numberedRecord(sequenceOf(seen) + 1)) == SettingsWrite::Written;
    ::flock(lockFile, LOCK_UN);
    return same && written;
}

TEST_F(SettingsRecordCacheTest, TwoProcessesWritingInTurnNeverMakeACachedReadStale)
{
    const std::filesystem::path lockPath = root() / "writers.lock";
    const SettingsCodec codec(SettingsFormat::EncryptedArchive, defaultSettingsPassphrase());
    const std::string path(SettingsFilePath);
    {
        const SettingsFile first(fs(), path, codec);
        ASSERT_EQ(first.replace(numberedRecord(0)), SettingsWrite::Written);
    }
    std::fflush(nullptr);

    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // The other process: a file system, a cache and a lock of its own.
        device::FileSystem files(root());
        const SettingsFile cached(files, path, codec, std::make_shared<SettingsRecordCache>());
        const SettingsFile fresh(files, path, codec);
        const int lockFile = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
        int status = lockFile < 0 ? 2 : 0;
        for (int i = 0; i < writesPerProcess && status == 0; ++i)
            status = writeNext(cached, fresh, lockFile) ? 0 : 1;
        ::_exit(status);
    }

    const SettingsFile cached(fs(), path, codec, std::make_shared<SettingsRecordCache>());
    const SettingsFile fresh(fs(), path, codec);
    const int lockFile = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(lockFile, 0);
    int othersSeen = 0;
    for (int i = 0; i < writesPerProcess; ++i) {
        EXPECT_TRUE(writeNext(cached, fresh, lockFile)) << "write " << i;
        const long mine = sequenceOf(fresh.read());
        for (int read = 0; read < readsPerWrite; ++read) {
            const long before = sequenceOf(fresh.read());
            const SettingsFile::Contents answer = cached.read();
            const long after = sequenceOf(fresh.read());
            const long number = sequenceOf(answer);
            ASSERT_TRUE(answer.present()) << answer.problem;
            EXPECT_LE(before, number) << "a cached read answered an older record";
            EXPECT_LE(number, after);
            EXPECT_EQ(Value(answer.record), Value(numberedRecord(number)));
            othersSeen += number > mine;
        }
    }
    ::close(lockFile);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other process's cached reads differed";

    // Every write of both went through: no merge started from an older record.
    EXPECT_EQ(sequenceOf(fresh.read()), 2 * writesPerProcess);
    EXPECT_EQ(sequenceOf(cached.read()), 2 * writesPerProcess);
    std::printf("[          ] %d cached reads saw the other process's writes\n", othersSeen);
}

} // namespace
} // namespace kestrum::testing
