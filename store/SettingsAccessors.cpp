#include "store/SettingsAccessors.h"

#include "store/SettingsKeys.h"

namespace kestrum {

using foundation::Value;

template <SettingsFormat format> SettingsFile SettingsAccessors<format>::file()
{
    return SettingsFile::current(format);
}

template <SettingsFormat format>
std::optional<Value> SettingsAccessors<format>::getObjectWithKey(
    const std::optional<std::string>& key, bool isBool)
{
    if (!key)
        return std::nullopt;
    std::optional<Value> value = file().valueForKey(*key);
    if (isBool)
        return Value(value && value->boolValue());
    return value;
}

template <SettingsFormat format>
SettingsWrite SettingsAccessors<format>::writeDictToSave(
    const std::optional<foundation::Dictionary>& changes)
{
    if (!changes)
        return SettingsWrite::NothingToWrite;
    return file().merge(*changes);
}

template <SettingsFormat format>
SettingsWrite SettingsAccessors<format>::removeObjectForMyKey(const std::optional<std::string>& key)
{
    if (!key)
        return SettingsWrite::NothingToWrite;
    return file().removeKey(*key);
}

template <SettingsFormat format>
SettingsWrite SettingsAccessors<format>::writeTempLockApps(
    const std::optional<foundation::Array>& apps, bool isUnlocking)
{
    if (!apps)
        return SettingsWrite::NothingToWrite;
    return writeDictToSave(foundation::Dictionary {
        { SettingsKey::TempUnlock, isUnlocking },
        { SettingsKey::TempAppCheck, *apps },
    });
}

template class SettingsAccessors<SettingsFormat::EncryptedArchive>;
template class SettingsAccessors<SettingsFormat::PlainPropertyList>;

} // namespace kestrum
