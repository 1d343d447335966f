#include "store/SettingsPassphrase.h"

#include "device/Device.h"
#include "device/Process.h"

#ifndef KESTRUM_SETTINGS_PASSPHRASE
#error "KESTRUM_SETTINGS_PASSPHRASE must be defined by the build"
#endif

namespace kestrum {

namespace {

// The passphrase a device was given, kept with the device.
struct DeviceSettingsPassphrase {
    std::optional<std::string> passphrase;
};

} // namespace

std::string defaultSettingsPassphrase()
{
    return KESTRUM_SETTINGS_PASSPHRASE;
}

std::string settingsPassphrase(const device::Device& device)
{
    const auto* own = device.findLocal<DeviceSettingsPassphrase>();
    if (own && own->passphrase)
        return *own->passphrase;
    return defaultSettingsPassphrase();
}

void setSettingsPassphrase(device::Device& device, std::optional<std::string> passphrase)
{
    device.local<DeviceSettingsPassphrase>().passphrase = std::move(passphrase);
}

std::string settingsPassphrase()
{
    if (const device::Process* process = device::Process::currentOrNull())
        return settingsPassphrase(process->device());
    return defaultSettingsPassphrase();
}

} // namespace kestrum
