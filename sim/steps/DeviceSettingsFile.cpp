#include "sim/steps/DeviceSettingsFile.h"

#include "contracts/Paths.h"
#include "device/Device.h"
#include "store/SettingsPassphrase.h"

#include <charconv>

namespace sim {

kestrum::SettingsFile DeviceSettingsFile::of(device::Device& device)
{
    const std::string& version = device.config().systemVersion;
    int major = 0;
    std::from_chars(version.data(), version.data() + version.size(), major);
    auto format = major != 0 && major < 6 ? kestrum::SettingsFormat::PlainPropertyList
                                          : kestrum::SettingsFormat::EncryptedArchive;
    return kestrum::SettingsFile(device.fileSystem(), std::string(kestrum::paths::settingsFile),
        kestrum::SettingsCodec(format, kestrum::settingsPassphrase(device)));
}

} // namespace sim
