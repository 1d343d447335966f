#pragma once

// A fresh device with the Settings application running, so the store's class operations find
// their device, and a few helpers to look at the settings file from outside the store.

#include "device/Process.h"
#include "foundation/Value.h"
#include "store/SettingsKeys.h"
#include "support/DeviceFixture.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace kestrum::testing {

class StoreTest : public testsupport::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        m_scope
            = std::make_unique<device::Process::Scope>(device().launch("com.apple.Preferences"));
    }

    void TearDown() override
    {
        m_scope.reset();
        DeviceTest::TearDown();
    }

    std::filesystem::path hostSettingsPath() { return *fs().hostPath(SettingsFilePath); }

    bool settingsFileExists() { return std::filesystem::exists(hostSettingsPath()); }

    foundation::Data settingsBytes() { return fs().readFile(SettingsFilePath).bytes; }

    void putSettingsBytes(const foundation::Data& bytes)
    {
        ASSERT_TRUE(fs().writeFileAtomically(SettingsFilePath, bytes));
    }

    // Moves the file's modification time into the past, so a rewrite shows.
    void ageSettingsFile()
    {
        std::filesystem::last_write_time(hostSettingsPath(),
            std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }

    bool settingsFileWasRewritten()
    {
        return std::filesystem::last_write_time(hostSettingsPath())
            > std::filesystem::file_time_type::clock::now() - std::chrono::minutes(30);
    }

private:
    std::unique_ptr<device::Process::Scope> m_scope;
};

} // namespace kestrum::testing
