#include "store/SettingsPassphrase.h"

#include "device/Device.h"
#include "device/Process.h"

#ifndef KESTRUM_SETTINGS_PASSPHRASE
#error "KESTRUM_SETTINGS_PASSPHRASE must be defined by the build"
#endif

namespace kestrum {

std::string defaultSettingsPassphrase()
{
    return KESTRUM_SETTINGS_PASSPHRASE;
}

std::string settingsPassphrase(const device::Device& device)
{
    return device.config().passphrase.value_or(defaultSettingsPassphrase());
}

std::string settingsPassphrase()
{
    if (const device::Process* process = device::Process::currentOrNull())
        return settingsPassphrase(process->device());
    return defaultSettingsPassphrase();
}

} // namespace kestrum
