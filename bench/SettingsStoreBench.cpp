// The settings store's read and merge against the floor of what any reader of the settings file
// must do: read the whole file, decrypt it and parse the binary property list with libplist.
// The store does that and then decodes the archive's object graph into a record; a merge also
// re-archives, encrypts and replaces the file atomically (a temporary file renamed over it; the
// bench device is a temporary one, which does not flush), so its own floor adds libplist's
// binary write, the encryption and the same atomic write. GetObjectWithKey and WriteDictToSave
// time their floor in the same run and print it beside their figure ("floor", "x_floor").
//
// Record: the seeded settings, a password and its custom-password list, and N lock entries
// {BundleID, Password, IsFolder} in Identifiers, for N = 10 to 10,000.

#include "BenchPhone.h"
#include "FloorRatio.h"
#include "device/Device.h"
#include "device/Process.h"
#include "foundation/KeyedArchive.h"
#include "store/AESData.h"
#include "store/SettingsKeys.h"
#include "store/SettingsPassphrase.h"
#include "store/SettingsRecordCache.h"
#include "store/SettingsSeed.h"
#include "store/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <plist/plist.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <tuple>

using foundation::Data;
using foundation::Dictionary;
using foundation::Value;
using namespace kestrum;

namespace {

// A temporary device whose settings file holds a record of `entries` lock entries, with the
// Settings application's process current while it lives.
class BenchDevice {
public:
    explicit BenchDevice(int entries)
    {
        m_device.enter("com.apple.Preferences");
        Dictionary record = SettingsSeed::seedRecord("Bench iPhone", "6.1.3");
        Value identifiers = Value::array();
        for (int i = 0; i < entries; ++i) {
            const bool folder = i % 25 == 0;
            identifiers.append(Value::dict({
                { LockEntryKey::BundleID,
                    folder ? "Folder " + std::to_string(i)
                           : "com.vendor" + std::to_string(i % 40) + ".app" + std::to_string(i) },
                { LockEntryKey::Password,
                    i % 7 == 0 ? "group" + std::to_string(i % 3) : std::string("1234") },
                { LockEntryKey::IsFolder, folder },
            }));
        }
        record[SettingsKey::Identifiers] = identifiers;
        record[SettingsKey::UniversalPassword] = "1234";
        record[SettingsKey::SafetyWord] = "moonlit";
        record[SettingsKey::CustomPasswords]
            = Value::array({ "1234", "group0", "group1", "group2" });
        if (SettingsStore::writeDictToSave(record) != SettingsWrite::Written)
            std::abort();
    }

    device::FileSystem& fileSystem() { return m_device.fileSystem(); }

private:
    bench::TemporaryDevice m_device;
};

// Read, decrypt, parse: the plist node tree of the settings file, to be freed by the caller.
plist_t readFloor(device::FileSystem& fileSystem, const std::string& passphrase)
{
    auto file = fileSystem.readFile(SettingsFilePath);
    auto plain = AESData::decryptWithString(file.bytes, passphrase);
    plist_t root = nullptr;
    plist_from_bin(
        reinterpret_cast<const char*>(plain->data()), static_cast<uint32_t>(plain->size()), &root);
    if (root == nullptr)
        std::abort();
    return root;
}

void BM_ReadFloor(benchmark::State& state)
{
    BenchDevice bench(static_cast<int>(state.range(0)));
    const std::string passphrase = settingsPassphrase();
    for (auto _ : state) {
        plist_t root = readFloor(bench.fileSystem(), passphrase);
        benchmark::DoNotOptimize(root);
        plist_free(root);
    }
}

// With the second argument 0 the process's record cache is off and every read decodes the
// file; with 1 it is on, and the file, unchanged, is read and compared with the bytes the cached
// record was decoded from.
void BM_GetObjectWithKey(benchmark::State& state)
{
    BenchDevice bench(static_cast<int>(state.range(0)));
    const std::string passphrase = settingsPassphrase();
    bench::FloorRatio ratio(benchmark::kMicrosecond);
    ratio.timeFloor([&] { plist_free(readFloor(bench.fileSystem(), passphrase)); }, 5, 5);
    SettingsRecordCache::ofCurrentProcess()->setEnabled(state.range(1) != 0);
    const double begin = bench::FloorRatio::cpuSeconds();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SettingsStore::getObjectWithKey(SettingsKey::UniversalPassword, false));
    ratio.add(bench::FloorRatio::cpuSeconds() - begin, static_cast<long>(state.iterations()));
    ratio.report(state);
}

// The least a hit of a cache validated by the file's identity instead would cost: one stat of
// the file and the copy of the value out of a record held in memory.
void BM_IdentityCheckFloor(benchmark::State& state)
{
    BenchDevice bench(static_cast<int>(state.range(0)));
    const std::string host = bench.fileSystem().hostPath(SettingsFilePath)->string();
    const Dictionary record = SettingsStore::file().read().record;
    struct ::stat identity { };
    for (auto _ : state) {
        if (::stat(host.c_str(), &identity) != 0)
            std::abort();
        benchmark::DoNotOptimize(identity);
        benchmark::DoNotOptimize(Value(record.at(SettingsKey::UniversalPassword)));
    }
}

// How often the identity of a settings file (device, inode, size, modification and change time
// to the nanosecond) repeats with other contents, over versions written as the store writes
// them: two records of the same size in turn, each through a new file renamed over the old.
// Counters: the versions written, the inode numbers they had, and the versions whose identity
// an earlier version with other bytes already had (a cache keyed on the identity would answer
// that earlier version's record).
void BM_VersionIdentity(benchmark::State& state)
{
    BenchDevice bench(0);
    const std::string host = bench.fileSystem().hostPath(SettingsFilePath)->string();
    const std::string passphrase = settingsPassphrase();
    const Data versions[2] = {
        *AESData::encryptWithString(
            foundation::encodeKeyedArchive(Value::dict({ { "Which", "first" } })), passphrase),
        *AESData::encryptWithString(
            foundation::encodeKeyedArchive(Value::dict({ { "Which", "other" } })), passphrase),
    };
    using Identity = std::tuple<dev_t, ino_t, off_t, long, long, long, long>;
    std::map<Identity, int> seen;
    std::set<ino_t> inodes;
    int written = 0;
    int repeats = 0;
    for (auto _ : state) {
        const int which = written % 2;
        if (!bench.fileSystem().writeFileAtomically(SettingsFilePath, versions[which]))
            std::abort();
        struct ::stat file { };
        if (::stat(host.c_str(), &file) != 0)
            std::abort();
        const Identity identity { file.st_dev, file.st_ino, file.st_size, file.st_mtim.tv_sec,
            file.st_mtim.tv_nsec, file.st_ctim.tv_sec, file.st_ctim.tv_nsec };
        if (auto earlier = seen.find(identity); earlier != seen.end() && earlier->second != which)
            ++repeats;
        seen[identity] = which;
        inodes.insert(file.st_ino);
        ++written;
    }
    state.counters["versions"] = written;
    state.counters["inodes"] = static_cast<double>(inodes.size());
    state.counters["identity_repeats"] = repeats;
}

// Read floor, then libplist's binary write of the same tree, encryption and the atomic write.
void writeFloor(device::FileSystem& fileSystem, const std::string& passphrase)
{
    plist_t root = readFloor(fileSystem, passphrase);
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    const Bytes archive(bytes, bytes + length);
    std::free(bytes);
    plist_free(root);
    if (!fileSystem.writeFileAtomically(
            SettingsFilePath, *AESData::encryptWithString(archive, passphrase)))
        std::abort();
}

void BM_WriteFloor(benchmark::State& state)
{
    BenchDevice bench(static_cast<int>(state.range(0)));
    const std::string passphrase = settingsPassphrase();
    for (auto _ : state)
        writeFloor(bench.fileSystem(), passphrase);
}

void BM_WriteDictToSave(benchmark::State& state)
{
    BenchDevice bench(static_cast<int>(state.range(0)));
    const std::string passphrase = settingsPassphrase();
    bench::FloorRatio ratio(benchmark::kMicrosecond);
    ratio.timeFloor([&] { writeFloor(bench.fileSystem(), passphrase); }, 5);
    bool unlocking = false;
    const double begin = bench::FloorRatio::cpuSeconds();
    for (auto _ : state) {
        unlocking = !unlocking;
        if (SettingsStore::writeDictToSave(Dictionary { { SettingsKey::TempUnlock, unlocking } })
            != SettingsWrite::Written)
            std::abort();
    }
    ratio.add(bench::FloorRatio::cpuSeconds() - begin, static_cast<long>(state.iterations()));
    ratio.report(state);
}

} // namespace

// The numbers of lock entries timed.
static void entryCounts(benchmark::internal::Benchmark* benchmark)
{
    for (int entries : { 10, 50, 300, 1000, 3000, 10000 })
        benchmark->Arg(entries);
}

BENCHMARK(BM_ReadFloor)->Apply(entryCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetObjectWithKey)
    ->ArgsProduct({ { 10, 50, 300, 1000, 3000, 10000 }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdentityCheckFloor)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VersionIdentity)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteFloor)->Apply(entryCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteDictToSave)->Apply(entryCounts)->Unit(benchmark::kMicrosecond);
