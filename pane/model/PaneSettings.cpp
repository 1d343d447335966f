/*
 * Forwards each read and write of the settings to one of two stores, and posts the notifications
 * that ask other processes to act. The edition is asked again on every call and nothing is cached
 * here, so setCurrent() takes effect at once. Both stores take the same arguments, which keeps
 * callers free of edition checks.
 */
#include "pane/model/PaneSettings.h"

#include "contracts/Notifications.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/Process.h"
#include "foundation/Format.h"
#include "pane/model/PaneEdition.h"
#include "store/PlainSettingsStore.h"
#include "store/SettingsStore.h"

namespace kestrum {

SettingsFile PaneSettings::file()
{
    if (PaneEdition::isEarlier())
        return PlainSettingsStore::file();
    return SettingsStore::file();
}

std::optional<foundation::Value> PaneSettings::getObjectWithKey(
    const std::optional<std::string>& key, bool isBool)
{
    // A missing key is handed on as it is; what it reads as is up to the store.
    if (PaneEdition::isEarlier())
        return PlainSettingsStore::getObjectWithKey(key, isBool);
    return SettingsStore::getObjectWithKey(key, isBool);
}

foundation::Dictionary PaneSettings::record()
{
    SettingsFile file
        = PaneEdition::isEarlier() ? PlainSettingsStore::file() : SettingsStore::file();
    return file.read().record;
}

bool PaneSettings::matchesStored(const std::string& typed, const char* key)
{
    auto stored = getObjectWithKey(std::string(key), false);
    // Both sides are text, so a secret stored as the number 1234 matches a typed "1234" but not
    // "01234".
    return stored && typed == foundation::formatObjC("%@", { *stored });
}

SettingsWrite PaneSettings::writeDictToSave(const std::optional<foundation::Dictionary>& changes)
{
    if (PaneEdition::isEarlier())
        return PlainSettingsStore::writeDictToSave(changes);
    return SettingsStore::writeDictToSave(changes);
}

SettingsWrite PaneSettings::removeObjectForMyKey(const std::optional<std::string>& key)
{
    if (PaneEdition::isEarlier())
        return PlainSettingsStore::removeObjectForMyKey(key);
    return SettingsStore::removeObjectForMyKey(key);
}

SettingsWrite PaneSettings::writeTempLockApps(
    const std::optional<foundation::Array>& apps, bool isUnlocking)
{
    // The flag goes through unchanged: LockEntrySaver passes false before it writes a lock's
    // entries and true after an unlock.
    if (PaneEdition::isEarlier())
        return PlainSettingsStore::writeTempLockApps(apps, isUnlocking);
    return SettingsStore::writeTempLockApps(apps, isUnlocking);
}

void PaneSettings::delayLoad()
{
    // This posts a request and returns without a result, so the list may still be the old one
    // right afterwards.
    device::Process::current().device().darwinCenter().post(
        PaneEdition::isEarlier() ? darwin::earlier::grabApps : darwin::companionReloadInfo);
}

void PaneSettings::passwordsChanged()
{
    // Unlike delayLoad(), this posts the same name in every edition.
    device::Process::current().device().darwinCenter().post(darwin::reloadPhotoCamera);
}

} // namespace kestrum
