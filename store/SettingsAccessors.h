#pragma once

#include "foundation/Value.h"
#include "store/SettingsFile.h"
#include "store/SettingsFormat.h"

#include <optional>
#include <string>

namespace kestrum {

// The class-level accessors of the settings record on the settings file of the current
// process's device, in one format. Every call reads the whole file; every write merges into a
// fresh read and replaces the file. A missing argument (a key, changes or applications that are
// not there) does nothing and reads nothing. A file that exists but holds no readable record
// reads as its last good copy (no record without one) and is never written over.
template <SettingsFormat format> class SettingsAccessors {
public:
    // The stored value, or nothing. With isBool, a boolean: the value's boolean reading, false
    // when there is no value (but still nothing when the key itself is missing).
    static std::optional<foundation::Value> getObjectWithKey(
        const std::optional<std::string>& key, bool isBool);

    // Merges the changes over the record; without a file, makes one holding just the changes.
    static SettingsWrite writeDictToSave(const std::optional<foundation::Dictionary>& changes);

    // Removes the key from the record; without a file, makes none.
    static SettingsWrite removeObjectForMyKey(const std::optional<std::string>& key);

    // Records the applications just locked or unlocked: TempAppCheck and TempUnlock in one merge.
    static SettingsWrite writeTempLockApps(
        const std::optional<foundation::Array>& apps, bool isUnlocking);

    // The settings file these accessors work on.
    static SettingsFile file();
};

// Defined for these formats only, in SettingsAccessors.cpp.
extern template class SettingsAccessors<SettingsFormat::EncryptedArchive>;
extern template class SettingsAccessors<SettingsFormat::PlainPropertyList>;

} // namespace kestrum
