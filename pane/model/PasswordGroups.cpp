/*
 * Sorts locked applications into groups by password and turns edited groups back into lock
 * entries. passwordsInUse() gives a password list that build() can take, build() makes one group
 * for each password from the entries and the application list file, moveRecord() edits the groups
 * in place, and applyGroups() copies each group's password into the matching entries. A group is a
 * dictionary with a single field: the password's text as key, the array of application records as
 * value.
 */
#include "pane/model/PasswordGroups.h"

#include "pane/model/AppListBuilders.h"
#include "store/SettingsKeys.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kestrum {

namespace {

using foundation::Array;
using foundation::Value;

std::string entryPassword(const Value& entry)
{
    return AppListBuilders::textOf(entry, LockEntryKey::Password);
}

// Serves records and lock entries alike, which relies on both keeping the identifier under the
// same key.
std::string bundleIDOf(const Value& recordOrEntry)
{
    return AppListBuilders::textOf(recordOrEntry, AppListBuilders::bundleIDKey);
}

Array* mutableRecordsOf(Value& group)
{
    auto* fields = group.asMutableDictionary();
    // With any other number of fields there is no telling which key is the password, so it does
    // not count as a group.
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
    // Something that is not a group gives an empty text, as an empty password would; applyGroups()
    // therefore asks recordsOf() first.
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
        // The list's elements are unchecked as stored, so those that are not dictionaries are
        // passed over.
        return record.isDictionary() && bundleIDOf(record) == *identifier;
    });
    if (found == data->end())
        return std::nullopt;
    return *found;
}

// Groups come out in the order of the passwords. With entries a/"1", b/"2", a/"2" and passwords
// "1", "2", "3", where the file names both applications, the groups hold a, then a and b sorted by
// name, then nothing.
Array PasswordGroups::build(
    const Array& passwords, const Array& identifiers, const ApplicationListFile& file)
{
    // The file's first record of each bundle identifier, as getAppDataFromID finds it, indexed
    // once; each identifier and password turned into text once.
    std::unordered_map<std::string, const Value*> recordByID;
    if (const Array* data = file.applicationData()) {
        recordByID.reserve(data->size());
        for (const Value& record : *data) {
            if (record.isDictionary())
                recordByID.try_emplace(bundleIDOf(record), &record);
        }
    }
    // For each password, the application records of its lock entries, in entry order.
    std::unordered_map<std::string, std::vector<const Value*>> recordsByPassword;
    for (const Value& entry : identifiers) {
        if (!entry.isDictionary())
            continue;
        auto found = recordByID.find(bundleIDOf(entry));
        // Entries without a named record are left out of the groups. A folder's entry carries its
        // name as BundleID, so it drops out here unless a record has that very identifier.
        if (found == recordByID.end() || !found->second->contains(AppListBuilders::appNameKey))
            continue;
        recordsByPassword[entryPassword(entry)].push_back(found->second);
    }

    Array groups;
    groups.reserve(passwords.size());
    for (const Value& password : passwords) {
        // Stays empty for a password without entries, whose group is still added so that group i
        // belongs to password i.
        Array records;
        if (auto found = recordsByPassword.find(password.description());
            found != recordsByPassword.end()) {
            // Two entries of one application find the same record: it is shown once.
            std::unordered_set<const Value*> shown;
            for (const Value* record : found->second) {
                if (shown.insert(record).second)
                    records.push_back(*record);
            }
        }
        AppListBuilders::sortByName(records);
        groups.push_back(group(password, std::move(records)));
    }
    return groups;
}

bool PasswordGroups::moveRecord(Array& groups, std::size_t fromGroup, std::size_t fromRow,
    std::size_t toGroup, std::size_t toRow)
{
    // Both indexes are checked before the groups are read, and a move within one group is refused.
    // Every refusal comes before the first change, so false means the groups are as they were.
    if (fromGroup == toGroup || fromGroup >= groups.size() || toGroup >= groups.size())
        return false;
    Array* from = mutableRecordsOf(groups[fromGroup]);
    Array* to = mutableRecordsOf(groups[toGroup]);
    if (from == nullptr || to == nullptr || fromRow >= from->size())
        return false;
    // The record has to be taken out before erase() destroys its slot. As the two groups differ,
    // the erase does not shift toRow.
    Value record = std::move((*from)[fromRow]);
    from->erase(from->begin() + static_cast<std::ptrdiff_t>(fromRow));
    // A row past the end is cut back to the end: row 5 in a group of two inserts at index 2.
    to->insert(
        to->begin() + static_cast<std::ptrdiff_t>(std::min(toRow, to->size())), std::move(record));
    return true;
}

Array PasswordGroups::applyGroups(Array identifiers, const Array& groups)
{
    // Works on a copy, so the caller's entries stay as they are. Groups are applied in order: an
    // application found in two groups ends with the later group's password in all its entries.
    // Entries in no group keep theirs.
    for (const Value& each : groups) {
        const Array* records = recordsOf(each);
        if (records == nullptr)
            continue;
        std::string password = passwordOf(each);
        for (const Value& record : *records) {
            std::string bundleID = bundleIDOf(record);
            for (Value& entry : identifiers) {
                // An entry whose password already reads the same is left alone, so a password
                // stored as a number is not rewritten as text.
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
    // The main password comes first even when no entry uses it. Main "1" with entries under "2",
    // "1", "2" gives "1", "2".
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
