#include "store/PlainSettingsStore.h"

#include "store/SettingsKeys.h"

namespace kestrum {

using foundation::Value;

SettingsFile PlainSettingsStore::file()
{
    return SettingsFile::current(SettingsFormat::PlainPropertyList);
}

std::optional<Value> PlainSettingsStore::getObjectWithKey(
    const std::optional<std::string>& key, bool isBool)
{
    if (!key)
        return std::nullopt;
    std::optional<Value> value = file().valueForKey(*key);
    if (isBool)
        return Value(value && value->boolValue());
    return value;
}

SettingsWrite PlainSettingsStore::writeDictToSave(
    const std::optional<foundation::Dictionary>& changes)
{
    if (!changes)
        return SettingsWrite::NothingToWrite;
    return file().merge(*changes);
}

SettingsWrite PlainSettingsStore::removeObjectForMyKey(const std::optional<std::string>& key)
{
    if (!key)
        return SettingsWrite::NothingToWrite;
    return file().removeKey(*key);
}

SettingsWrite PlainSettingsStore::writeTempLockApps(
    const std::optional<foundation::Array>& apps, bool isUnlocking)
{
    if (!apps)
        return SettingsWrite::NothingToWrite;
    return writeDictToSave(foundation::Dictionary {
        { SettingsKey::TempUnlock, isUnlocking },
        { SettingsKey::TempAppCheck, *apps },
    });
}

} // namespace kestrum
