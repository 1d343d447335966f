#include "store/SettingsSecrets.h"

#include "store/SettingsKeys.h"

#include <string>

namespace kestrum {

namespace {

using foundation::Value;

// Every leaf of the value masked: a secret is hidden whatever type a damaged record gives it.
Value maskAll(const Value& value)
{
    if (const auto* array = value.asArray()) {
        foundation::Array masked;
        for (const Value& element : *array)
            masked.push_back(maskAll(element));
        return Value(std::move(masked));
    }
    if (const auto* dictionary = value.asDictionary()) {
        foundation::Dictionary masked;
        for (const auto& [key, element] : *dictionary)
            masked.emplace(key, maskAll(element));
        return Value(std::move(masked));
    }
    return value.isNull() ? value : Value(SettingsSecrets::mask);
}

// Lock entries keep everything but their password.
Value maskLockEntries(const Value& entries)
{
    const auto* array = entries.asArray();
    if (!array)
        return entries;
    foundation::Array masked;
    for (const Value& entry : *array) {
        const auto* fields = entry.asDictionary();
        if (!fields) {
            masked.push_back(entry);
            continue;
        }
        foundation::Dictionary copy = *fields;
        if (auto password = copy.find(LockEntryKey::Password); password != copy.end())
            password->second = maskAll(password->second);
        masked.push_back(Value(std::move(copy)));
    }
    return Value(std::move(masked));
}

} // namespace

Value SettingsSecrets::masked(std::string_view key, const Value& value)
{
    if (key == SettingsKey::UniversalPassword || key == SettingsKey::SafetyWord
        || key == SettingsKey::CustomPasswords)
        return maskAll(value);
    if (key == SettingsKey::Identifiers)
        return maskLockEntries(value);
    return value;
}

foundation::Dictionary SettingsSecrets::masked(const foundation::Dictionary& record)
{
    foundation::Dictionary copy;
    for (const auto& [key, value] : record)
        copy.emplace(key, masked(key, value));
    return copy;
}

} // namespace kestrum
