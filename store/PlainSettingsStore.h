#pragma once

#include "store/SettingsAccessors.h"

namespace kestrum {

// The earlier editions' accessors of the settings record: the same operations as
// SettingsStore, on a plain XML property list at the same path, with no archive and no cipher.
// A file that exists but is not a readable property list (an encrypted one, say) reads as
// the last good copy kept beside it (empty without one) and is never written over.
class PlainSettingsStore : public SettingsAccessors<SettingsFormat::PlainPropertyList> { };

} // namespace kestrum
