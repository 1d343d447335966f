/*
 * Picks the settings file's format by the device's configured system version and joins it to the
 * device's file system and passphrase.
 */
#include "sim/steps/DeviceSettingsFile.h"

#include "contracts/EditionRule.h"
#include "contracts/Paths.h"
#include "device/Device.h"
#include "store/SettingsPassphrase.h"

namespace sim {

kestrum::SettingsFile DeviceSettingsFile::of(device::Device& device)
{
    using kestrum::EditionRule;
    // Decided at each call: after a change of system version, ask for the file again.
    auto format
        = EditionRule::keepsPlainSettings(EditionRule::editionFor(device.config().systemVersion))
        ? kestrum::SettingsFormat::PlainPropertyList
        : kestrum::SettingsFormat::EncryptedArchive;
    return kestrum::SettingsFile(device.fileSystem(), std::string(kestrum::paths::settingsFile),
        kestrum::SettingsCodec(format, kestrum::settingsPassphrase(device)));
}

} // namespace sim
