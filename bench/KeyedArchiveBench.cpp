// The settings record's round trip through the keyed-archive layer, against libplist's own
// binary-plist parse and write of the same bytes: every settings read decodes the whole file
// and every write re-encodes it.
//
// Record: 500 lock entries {BundleID, Password, IsFolder} in Identifiers, 300 application
// records {AppName, BundleID, IsFolder, BundleIDs, IconPath} in HiddenApplications, and the
// scalar settings beside them.

#include "foundation/KeyedArchive.h"
#include "foundation/PlistNode.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

using foundation::Value;

namespace {

Value settingsRecord()
{
    Value identifiers = Value::array();
    for (int i = 0; i < 500; ++i) {
        const bool folder = i % 25 == 0;
        identifiers.append(Value::dict({
            { "BundleID",
                folder ? "Folder " + std::to_string(i)
                       : "com.vendor" + std::to_string(i % 40) + ".app" + std::to_string(i) },
            { "Password", i % 7 == 0 ? "group" + std::to_string(i % 3) : std::string("1234") },
            { "IsFolder", folder },
        }));
    }
    Value hidden = Value::array();
    for (int i = 0; i < 300; ++i) {
        const bool folder = i % 20 == 0;
        Value members = Value::array();
        if (folder)
            for (int j = 0; j < 4; ++j)
                members.append("com.vendor" + std::to_string(j) + ".member" + std::to_string(i));
        const std::string bundle
            = folder ? "Folder " + std::to_string(i) : "com.hidden" + std::to_string(i) + ".app";
        hidden.append(Value::dict({
            { "AppName", folder ? bundle : "Hidden App " + std::to_string(i) },
            { "BundleID", bundle },
            { "IsFolder", folder },
            { "BundleIDs", members },
            { "IconPath",
                "/var/mobile/Applications/" + std::to_string(100000 + i) + "/App.app/Icon@2x.png" },
        }));
    }
    return Value::dict({
        { "Identifiers", identifiers },
        { "HiddenApplications", hidden },
        { "UniversalPassword", "1234" },
        { "SafetyWord", "moonlit" },
        { "ShowNumbers", true },
        { "LaunchButton", false },
        { "DelayLock", 0 },
        { "FirstOpened", true },
        { "Version", "3.1.7" },
    });
}

const foundation::Data& archiveBytes()
{
    static const foundation::Data bytes = foundation::encodeKeyedArchive(settingsRecord());
    return bytes;
}

void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * archiveBytes().size()));
    state.counters["archive_bytes"] = static_cast<double>(archiveBytes().size());
}

// libplist alone: parse the archive's bytes into its node tree, and free it.
void LibplistParseBinary(benchmark::State& state)
{
    const auto& bytes = archiveBytes();
    for (auto _ : state) {
        plist_t node = nullptr;
        plist_from_bin(reinterpret_cast<const char*>(bytes.data()),
            static_cast<uint32_t>(bytes.size()), &node);
        benchmark::DoNotOptimize(node);
        plist_free(node);
    }
    setBytes(state);
}
BENCHMARK(LibplistParseBinary);

// libplist alone: write the parsed archive tree back to binary.
void LibplistWriteBinary(benchmark::State& state)
{
    const auto& bytes = archiveBytes();
    plist_t node = nullptr;
    plist_from_bin(
        reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &node);
    for (auto _ : state) {
        char* out = nullptr;
        uint32_t length = 0;
        plist_to_bin(node, &out, &length);
        benchmark::DoNotOptimize(out);
        plist_to_bin_free(out);
    }
    plist_free(node);
    setBytes(state);
}
BENCHMARK(LibplistWriteBinary);

// Our checked parse (the guard pass, then libplist), without the archive layer.
void CheckedParse(benchmark::State& state)
{
    const auto& bytes = archiveBytes();
    for (auto _ : state) {
        auto node = foundation::PlistNode::parse(bytes);
        benchmark::DoNotOptimize(node);
    }
    setBytes(state);
}
BENCHMARK(CheckedParse);

void DecodeKeyedArchive(benchmark::State& state)
{
    const auto& bytes = archiveBytes();
    for (auto _ : state) {
        auto value = foundation::decodeKeyedArchive(bytes);
        if (!value)
            state.SkipWithError(value.error().message.c_str());
        benchmark::DoNotOptimize(value);
    }
    setBytes(state);
}
BENCHMARK(DecodeKeyedArchive);

void EncodeKeyedArchive(benchmark::State& state)
{
    const Value record = settingsRecord();
    for (auto _ : state) {
        auto bytes = foundation::encodeKeyedArchive(record);
        benchmark::DoNotOptimize(bytes);
    }
    setBytes(state);
}
BENCHMARK(EncodeKeyedArchive);

// A settings write: decode the file, change one key, re-encode.
void DecodeChangeEncode(benchmark::State& state)
{
    const auto& bytes = archiveBytes();
    for (auto _ : state) {
        auto value = foundation::decodeKeyedArchive(bytes);
        if (!value) {
            state.SkipWithError(value.error().message.c_str());
            break;
        }
        value->set("DelayLock", 5);
        auto written = foundation::encodeKeyedArchive(*value);
        benchmark::DoNotOptimize(written);
    }
    setBytes(state);
}
BENCHMARK(DecodeChangeEncode);

} // namespace
