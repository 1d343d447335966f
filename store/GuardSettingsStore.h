#pragma once

#include "foundation/Value.h"
#include "store/SettingsFile.h"

#include <optional>
#include <string>

namespace kestrum {

// The guard library's accessors of the settings record, on the same encrypted settings file as
// the pane's. They differ from SettingsStore in two ways: a read answers nothing at all while
// the file does not exist (also when a boolean was asked for), and a write of no changes
// writes nothing.
class GuardSettingsStore {
public:
    // Nothing while the file is absent. Otherwise the stored value or nothing; with isBool, the
    // value's boolean reading, false when absent.
    static std::optional<foundation::Value> getObjectWithKey(
        const std::optional<std::string>& key, bool isBool);

    // Merges the changes over the record; missing or empty changes write nothing.
    static SettingsWrite writeDictToSave(const std::optional<foundation::Dictionary>& changes);

    // Whether the settings file exists.
    static bool doesKRMPlistFileExist();

    // The settings file these accessors work on.
    static SettingsFile file();
};

} // namespace kestrum
