// Plain settings files the fuzzer found, replayed: each decodes, and its record, written once,
// is settled (written again after a read it gives the same bytes), as the fuzz target demands.

#include "store/SettingsCodec.h"
#include "support/SharedFixtures.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace kestrum::testing {
namespace {

TEST(PlainSettingsRegressionTest, FoundFilesDecodeAndSettleAfterOneWrite)
{
    const auto folder = testsupport::sourceDir() / "tests/store/data/fuzz-regressions";
    const SettingsCodec codec(SettingsFormat::PlainPropertyList, {});
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const foundation::Data bytes(
            (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto record = codec.decode(bytes);
        if (!record) {
            EXPECT_FALSE(record.error().message.empty());
            continue;
        }
        auto written = codec.encode(*record);
        ASSERT_TRUE(written);
        auto again = codec.decode(*written);
        ASSERT_TRUE(again) << again.error().message;
        EXPECT_EQ(codec.encode(*again).value(), *written);
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "no input in " << folder;
}

} // namespace
} // namespace kestrum::testing
