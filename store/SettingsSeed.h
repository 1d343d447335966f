#pragma once

#include "foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrum {

// The records the root page merges into the settings file when it opens: the seed of a first
// opening, the one-time move to a custom-password list, and the switches forced while no main
// password exists. The pure forms build the merge; the others read and write through
// SettingsStore on the current process's device.
class SettingsSeed {
public:
    // The edition that seeds the record.
    static constexpr char paneVersion[] = "3.1.7";

    // Every seeded key, in the order the seed sets them.
    static const std::vector<std::string>& seededKeys();

    // The one merge of a first opening: every seeded key with its seed value.
    static foundation::Dictionary seedRecord(
        std::string_view deviceName, std::string_view systemVersion);

    // The merge that gives an existing main password its custom-password list, or nothing when
    // the list exists (even empty) or there is no main password.
    static std::optional<foundation::Dictionary> customPasswordsMigration(
        const std::optional<foundation::Value>& customPasswords,
        const std::optional<foundation::Value>& universalPassword);

    // The merge written at every opening while no main password exists.
    static foundation::Dictionary noPasswordMerge();

    // Writes the custom-password list when customPasswordsMigration() asks for it; answers
    // whether it did.
    static bool migrateCustomPasswords();
};

} // namespace kestrum
