#pragma once

// The ways a settings file is found there but unreadable, each put in place of whatever is at
// the path: an empty file, junk bytes, a readable file with one byte flipped, a named pipe, a
// folder, and the earlier editions' plain property list of the same record (a phone moved from
// iOS 5 to iOS 6 before its record was brought over).
//
//     for (const auto& damage : testsupport::settingsDamages(record)) {
//         SCOPED_TRACE(damage.name);
//         damage.put(fs(), SettingsFilePath, goodBytes);
//         ...
//     }

#include "device/FileSystem.h"
#include "foundation/PropertyList.h"
#include "foundation/Value.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace testsupport {

struct SettingsDamage {
    std::string name;
    // Puts the damaged file at the path; good is the bytes of a readable settings file there.
    std::function<void(device::FileSystem&, std::string_view path, const foundation::Data& good)>
        put;
};

inline std::vector<SettingsDamage> settingsDamages(const foundation::Dictionary& record)
{
    auto bytes = [](foundation::Data data) {
        return [data](device::FileSystem& files, std::string_view path, const foundation::Data&) {
            files.removeTree(path);
            ASSERT_TRUE(files.writeFileAtomically(path, data));
        };
    };
    const std::string junk = "not a settings record";
    auto plain = foundation::writePropertyList(foundation::Value(record), foundation::Format::Xml);
    EXPECT_TRUE(plain);
    return {
        { "an empty file", bytes({}) },
        { "junk bytes", bytes(foundation::Data(junk.begin(), junk.end())) },
        { "one flipped byte",
            [](device::FileSystem& files, std::string_view path, const foundation::Data& good) {
                foundation::Data flipped = good;
                ASSERT_GT(flipped.size(), 3u);
                flipped[3] ^= 0x01; // inside the first block: the archive's header goes
                files.removeTree(path);
                ASSERT_TRUE(files.writeFileAtomically(path, flipped));
            } },
        { "a named pipe",
            [](device::FileSystem& files, std::string_view path, const foundation::Data&) {
                files.removeTree(path);
                ASSERT_EQ(::mkfifo(files.hostPath(path)->c_str(), 0600), 0);
            } },
        { "a folder",
            [](device::FileSystem& files, std::string_view path, const foundation::Data&) {
                files.removeTree(path);
                ASSERT_TRUE(files.createDirectories(path));
            } },
        { "an earlier edition's plain file", bytes(plain ? *plain : foundation::Data {}) },
    };
}

} // namespace testsupport
