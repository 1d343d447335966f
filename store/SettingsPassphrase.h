#pragma once

#include <string>

namespace kestrum {

// The passphrase this build was configured with (the build setting KESTRUM_SETTINGS_PASSPHRASE).
std::string defaultSettingsPassphrase();

} // namespace kestrum
