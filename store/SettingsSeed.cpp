#include "store/SettingsSeed.h"

#include "store/SettingsKeys.h"
#include "store/SettingsStore.h"

namespace kestrum {

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

const std::vector<std::string>& SettingsSeed::seededKeys()
{
    static const std::vector<std::string> keys {
        SettingsKey::LaunchButton,
        SettingsKey::NoEnterButton,
        SettingsKey::LockWiggle,
        SettingsKey::LockAppDelete,
        SettingsKey::DelayLock,
        SettingsKey::LockSelf,
        SettingsKey::ShowNumbers,
        SettingsKey::FastLock,
        SettingsKey::HideNotifs,
        SettingsKey::LockAllFolder,
        SettingsKey::EnableOnPhone,
        SettingsKey::HiddenApplications,
        SettingsKey::Identifiers,
        SettingsKey::Version,
        SettingsKey::iOS6,
        SettingsKey::FirstOpened,
    };
    return keys;
}

Dictionary SettingsSeed::seedRecord(std::string_view deviceName, std::string_view systemVersion)
{
    return Dictionary {
        { SettingsKey::LaunchButton, false },
        { SettingsKey::NoEnterButton, false },
        { SettingsKey::LockWiggle, false },
        { SettingsKey::LockAppDelete, false },
        { SettingsKey::DelayLock, false },
        { SettingsKey::LockSelf, true },
        { SettingsKey::ShowNumbers, true },
        { SettingsKey::FastLock, true },
        { SettingsKey::HideNotifs, true },
        { SettingsKey::LockAllFolder, false },
        { SettingsKey::EnableOnPhone, false },
        { SettingsKey::HiddenApplications, Value::array() },
        { SettingsKey::Identifiers, Value::array() },
        { SettingsKey::Version, paneVersion },
        { SettingsKey::iOS6, systemVersion },
        { SettingsKey::FirstOpened, deviceName },
    };
}

std::optional<Dictionary> SettingsSeed::customPasswordsMigration(
    const std::optional<Value>& customPasswords, const std::optional<Value>& universalPassword)
{
    if (customPasswords || !universalPassword)
        return std::nullopt;
    return Dictionary { { SettingsKey::CustomPasswords, Array { *universalPassword } } };
}

Dictionary SettingsSeed::noPasswordMerge()
{
    return Dictionary {
        { SettingsKey::LockSelf, true },
        { SettingsKey::LaunchButton, false },
    };
}

bool SettingsSeed::migrateCustomPasswords()
{
    const auto merge = customPasswordsMigration(
        SettingsStore::getObjectWithKey(SettingsKey::CustomPasswords, false),
        SettingsStore::getObjectWithKey(SettingsKey::UniversalPassword, false));
    if (!merge)
        return false;
    SettingsStore::writeDictToSave(*merge);
    return true;
}

} // namespace kestrum
