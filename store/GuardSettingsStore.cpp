#include "store/GuardSettingsStore.h"

namespace kestrum {

using foundation::Value;

SettingsFile GuardSettingsStore::file()
{
    return SettingsFile::current(SettingsFormat::EncryptedArchive);
}

bool GuardSettingsStore::doesKRMPlistFileExist()
{
    return file().exists();
}

std::optional<Value> GuardSettingsStore::getObjectWithKey(
    const std::optional<std::string>& key, bool isBool)
{
    if (!doesKRMPlistFileExist())
        return std::nullopt;
    if (!key && !isBool)
        return std::nullopt;
    // A missing key with the flag set finds no value, which reads as false.
    std::optional<Value> value = key ? file().valueForKey(*key) : std::nullopt;
    if (isBool)
        return Value(value && value->boolValue());
    return value;
}

SettingsWrite GuardSettingsStore::writeDictToSave(
    const std::optional<foundation::Dictionary>& changes)
{
    if (!changes || changes->empty())
        return SettingsWrite::NothingToWrite;
    return file().merge(*changes);
}

} // namespace kestrum
