#pragma once

// The device a program of the simulator plays on: a fresh one in a temporary folder that goes
// with the session, or the one in a folder the owner names, reused as it is.

#include "foundation/Result.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace device {
class Device;
}

namespace sim {

class TemporaryFolder;

class DeviceSession {
public:
    struct Options {
        // The device's folder; nothing means a fresh temporary one. A missing folder is made.
        std::optional<std::filesystem::path> root;
        std::optional<std::string> passphrase; // of the settings file; nothing: the build's
        bool echoLog { true }; // echo the device log to stderr
    };

    // A device over the folder, with the home screen and the Settings application, whose
    // list offers the product's pane. A folder made here (the temporary one, or a missing
    // --root) is prepared as a new phone with the companion and the product installed; an
    // existing folder is taken as it is.
    static foundation::Result<std::shared_ptr<DeviceSession>> open(const Options&);

    // A session over a device; the folder, when given, is removed after the device goes.
    DeviceSession(std::shared_ptr<device::Device>, std::shared_ptr<TemporaryFolder>, bool isNew);
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;
    ~DeviceSession();

    device::Device& device() { return *m_device; }
    // Whether the folder was made for this session.
    bool isNew() const { return m_isNew; }

private:
    std::shared_ptr<TemporaryFolder> m_folder; // outlives the device
    std::shared_ptr<device::Device> m_device;
    bool m_isNew { false };
};

} // namespace sim
