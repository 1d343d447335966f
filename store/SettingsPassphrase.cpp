#include "store/SettingsPassphrase.h"

#ifndef KESTRUM_SETTINGS_PASSPHRASE
#error "KESTRUM_SETTINGS_PASSPHRASE must be defined by the build"
#endif

namespace kestrum {

std::string defaultSettingsPassphrase()
{
    return KESTRUM_SETTINGS_PASSPHRASE;
}

} // namespace kestrum
