#pragma once

#include "store/SettingsAccessors.h"

namespace kestrum {

// The settings pane's accessors of the settings record, on the encrypted settings file of the
// current process's device.
//
// Writes answer what became of them; callers that follow the pane's contract ignore it, since
// a failed or refused write leaves the old file in place.
class SettingsStore : public SettingsAccessors<SettingsFormat::EncryptedArchive> { };

} // namespace kestrum
