#include "pane/model/PasswordGroups.h"

#include "pane/model/AppListBuilders.h"
#include "store/SettingsKeys.h"

#include <algorithm>

namespace kestrum {

namespace {

using foundation::Array;
using foundation::Value;

std::string entryPassword(const Value& entry)
{
    return AppListBuilders::textOf(entry, LockEntryKey::Password);
}

std::string bundleIDOf(const Value& recordOrEntry)
{
    return AppListBuilders::textOf(recordOrEntry, AppListBuilders::bundleIDKey);
}

Array* mutableRecordsOf(Value& group)
{
    auto* fields = group.asMutableDictionary();
    if (fields == nullptr || fields->size() != 1)
        return nullptr;
    return fields->begin()->second.asMutableArray();
}

} // namespace

Value PasswordGroups::group(const Value& password, Array records)
{
    return Value::dict({ { password.description(), Value(std::move(records)) } });
}

std::string PasswordGroups::passwordOf(const Value& group)
{
    const auto* fields = group.asDictionary();
    return fields != nullptr && fields->size() == 1 ? fields->begin()->first : std::string();
}

const Array* PasswordGroups::recordsOf(const Value& group)
{
    const auto* fields = group.asDictionary();
    if (fields == nullptr || fields->size() != 1)
        return nullptr;
    return fields->begin()->second.asArray();
}

std::optional<Array> PasswordGroups::reverseArray(const std::optional<Array>& array)
{
    if (!array)
        return std::nullopt;
    return Array(array->rbegin(), array->rend());
}

std::optional<Value> PasswordGroups::getAppDataFromID(
    const ApplicationListFile& file, const std::optional<std::string>& identifier)
{
    const Array* data = file.applicationData();
    if (!identifier || data == nullptr)
        return std::nullopt;
    auto found = std::find_if(data->begin(), data->end(), [&](const Value& record) {
        return record.isDictionary() && bundleIDOf(record) == *identifier;
    });
    if (found == data->end())
        return std::nullopt;
    return *found;
}

Array PasswordGroups::build(
    const Array& passwords, const Array& identifiers, const ApplicationListFile& file)
{
    Array groups;
    groups.reserve(passwords.size());
    for (const Value& password : passwords) {
        std::string text = password.description();
        Array records;
        for (const Value& entry : identifiers) {
            if (!entry.isDictionary() || entryPassword(entry) != text)
                continue;
            auto record = getAppDataFromID(file, bundleIDOf(entry));
            if (!record || !record->contains(AppListBuilders::appNameKey))
                continue;
            if (std::find(records.begin(), records.end(), *record) == records.end())
                records.push_back(std::move(*record));
        }
        AppListBuilders::sortByName(records);
        groups.push_back(group(password, std::move(records)));
    }
    return groups;
}

bool PasswordGroups::moveRecord(Array& groups, std::size_t fromGroup, std::size_t fromRow,
    std::size_t toGroup, std::size_t toRow)
{
    if (fromGroup == toGroup || fromGroup >= groups.size() || toGroup >= groups.size())
        return false;
    Array* from = mutableRecordsOf(groups[fromGroup]);
    Array* to = mutableRecordsOf(groups[toGroup]);
    if (from == nullptr || to == nullptr || fromRow >= from->size())
        return false;
    Value record = std::move((*from)[fromRow]);
    from->erase(from->begin() + static_cast<std::ptrdiff_t>(fromRow));
    to->insert(
        to->begin() + static_cast<std::ptrdiff_t>(std::min(toRow, to->size())), std::move(record));
    return true;
}

Array PasswordGroups::applyGroups(Array identifiers, const Array& groups)
{
    for (const Value& each : groups) {
        const Array* records = recordsOf(each);
        if (records == nullptr)
            continue;
        std::string password = passwordOf(each);
        for (const Value& record : *records) {
            std::string bundleID = bundleIDOf(record);
            for (Value& entry : identifiers) {
                if (!entry.isDictionary() || bundleIDOf(entry) != bundleID
                    || entryPassword(entry) == password)
                    continue;
                entry.set(LockEntryKey::Password, password);
            }
        }
    }
    return identifiers;
}

Array PasswordGroups::passwordsInUse(const Value& mainPassword, const Array& identifiers)
{
    Array passwords { Value(mainPassword.description()) };
    for (const Value& entry : identifiers) {
        const Value* password = entry.find(LockEntryKey::Password);
        if (password == nullptr)
            continue;
        if (std::find(passwords.begin(), passwords.end(), *password) == passwords.end())
            passwords.push_back(*password);
    }
    return passwords;
}

} // namespace kestrum
