#pragma once

#include "foundation/Value.h"
#include "store/SettingsFile.h"

#include <optional>
#include <string>

namespace kestrum {

// The earlier editions' accessors of the settings record: the same operations as
// SettingsStore, on a plain XML property list at the same path, with no archive and no cipher.
// A file that exists but is not a readable property list (an encrypted one, say) reads as
// empty and is never written over.
class PlainSettingsStore {
public:
    // The stored value, or nothing. With isBool, the value's boolean reading, false when absent.
    static std::optional<foundation::Value> getObjectWithKey(
        const std::optional<std::string>& key, bool isBool);

    // Merges the changes over the record; without a file, makes one holding just the changes.
    static SettingsWrite writeDictToSave(const std::optional<foundation::Dictionary>& changes);

    // Removes the key from the record; a missing or unreadable file is left as it is.
    static SettingsWrite removeObjectForMyKey(const std::optional<std::string>& key);

    // TempAppCheck and TempUnlock in one merge.
    static SettingsWrite writeTempLockApps(
        const std::optional<foundation::Array>& apps, bool isUnlocking);

    // The settings file these accessors work on.
    static SettingsFile file();
};

} // namespace kestrum
