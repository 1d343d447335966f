// The settings store's read and merge against the floor of what any reader of the settings file
// must do: read the whole file, decrypt it and parse the binary property list with libplist.
// The store does that and then decodes the archive's object graph into a record; a merge also
// re-archives, encrypts and replaces the file atomically (flush and rename), so its own floor
// adds libplist's binary write, the encryption and the same atomic write.
//
// Record: the seeded settings, a password and its custom-password list, and N lock entries
// {BundleID, Password, IsFolder} in Identifiers, for N = 10, 100 and 1,000.

#include "device/Device.h"
#include "device/Process.h"
#include "foundation/KeyedArchive.h"
#include "store/AESData.h"
#include "store/SettingsKeys.h"
#include "store/SettingsPassphrase.h"
#include "store/SettingsSeed.h"
#include "store/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <plist/plist.h>
#include <string>

using foundation::Dictionary;
using foundation::Value;
using namespace kestrum;

namespace {

// A device in a temporary folder whose settings file holds a record of `entries` lock entries,
// with the Settings application's process current while it lives.
class BenchDevice {
public:
    explicit BenchDevice(int entries)
    {
        std::string folder
            = (std::filesystem::temp_directory_path() / "kestrum-bench-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr)
            std::abort();
        m_root = folder;
        m_device = device::Device::create(m_root);
        m_scope
            = std::make_unique<device::Process::Scope>(m_device->launch("com.apple.Preferences"));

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

    ~BenchDevice()
    {
        m_scope.reset();
        m_device.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    device::FileSystem& fileSystem() { return m_device->fileSystem(); }

private:
    std::filesystem::path m_root;
    std::shared_ptr<device::Device> m_device;
    std::unique_ptr<device::Process::Scope> m_scope;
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

void BM_GetObjectWithKey(benchmark::State& state)
{
    BenchDevice bench(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SettingsStore::getObjectWithKey(SettingsKey::UniversalPassword, false));
}

// Read floor, then libplist's binary write of the same tree, encryption and the atomic write.
void BM_WriteFloor(benchmark::State& state)
{
    BenchDevice bench(static_cast<int>(state.range(0)));
    const std::string passphrase = settingsPassphrase();
    for (auto _ : state) {
        plist_t root = readFloor(bench.fileSystem(), passphrase);
        char* bytes = nullptr;
        uint32_t length = 0;
        plist_to_bin(root, &bytes, &length);
        const Bytes archive(bytes, bytes + length);
        std::free(bytes);
        plist_free(root);
        if (!bench.fileSystem().writeFileAtomically(
                SettingsFilePath, *AESData::encryptWithString(archive, passphrase)))
            std::abort();
    }
}

void BM_WriteDictToSave(benchmark::State& state)
{
    BenchDevice bench(static_cast<int>(state.range(0)));
    bool unlocking = false;
    for (auto _ : state) {
        unlocking = !unlocking;
        if (SettingsStore::writeDictToSave(Dictionary { { SettingsKey::TempUnlock, unlocking } })
            != SettingsWrite::Written)
            std::abort();
    }
}

} // namespace

BENCHMARK(BM_ReadFloor)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetObjectWithKey)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteFloor)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteDictToSave)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
