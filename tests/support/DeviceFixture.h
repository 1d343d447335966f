#pragma once

// A fresh device in a fresh temporary folder for every test, removed
// afterwards; being thrown away, it skips the flushes of its writes.

#include "device/Device.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace testsupport {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string folder
            = (std::filesystem::temp_directory_path() / "kestrum-device-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr) << "cannot make a temporary folder";
        m_root = folder;
        m_device = device::Device::create(m_root, {}, device::FileSystem::Durability::Unflushed);
    }

    void TearDown() override
    {
        m_device.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    device::Device& device() { return *m_device; }
    device::FileSystem& fs() { return m_device->fileSystem(); }
    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
    std::shared_ptr<device::Device> m_device;
};

} // namespace testsupport
