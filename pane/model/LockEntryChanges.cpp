/*
 * Works out lock and unlock changes on arrays in memory and saves nothing itself. targetOf() turns
 * a tapped record into a Target; lock() and unlock() then edit the caller's entries in place and
 * return the identifiers they touched, which the caller has to save and pass on.
 */
#include "pane/model/LockEntryChanges.h"

#include "pane/model/AppListBuilders.h"
#include "store/SettingsKeys.h"

#include <algorithm>

namespace kestrum {

namespace {

// Compares whole values, so two entries with one BundleID but different passwords are not the same
// here.
bool contains(const foundation::Array& values, const foundation::Value& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

foundation::Value LockEntryChanges::entry(
    const std::string& bundleID, const std::string& password, bool isFolder)
{
    return foundation::Value::dict({ { LockEntryKey::BundleID, bundleID },
        { LockEntryKey::Password, password }, { LockEntryKey::IsFolder, isFolder } });
}

LockEntryChanges::Target LockEntryChanges::targetOf(const foundation::Value& record)
{
    Target target;
    if (record.get(AppListBuilders::isFolderKey).boolValue()) {
        target.isFolder = true;
        target.bundleID = AppListBuilders::textOf(record, AppListBuilders::appNameKey);
        foundation::Value members = record.get(AppListBuilders::bundleIDsKey);
        // BundleIDs that is not an array leaves the members empty; the folder can still be locked
        // by its name.
        if (const foundation::Array* list = members.asArray())
            target.members = *list;
    } else {
        target.bundleID = AppListBuilders::textOf(record, AppListBuilders::bundleIDKey);
    }
    return target;
}

bool LockEntryChanges::isLocked(const foundation::Array& identifiers, const std::string& bundleID)
{
    // Password and IsFolder are not looked at, so an entry under any password counts as locked.
    return std::any_of(identifiers.begin(), identifiers.end(), [&](const foundation::Value& entry) {
        return entry.get(LockEntryKey::BundleID).description() == bundleID;
    });
}

foundation::Array LockEntryChanges::lock(foundation::Array& identifiers, const Target& target,
    const std::string& password, bool lockAllFolder)
{
    foundation::Array changed;
    identifiers.push_back(entry(target.bundleID, password, target.isFolder));
    changed.emplace_back(target.bundleID);
    if (lockAllFolder) {
        // Each member is reported as changed even when its entry was already there. Locking folder
        // "Games" with members a and b under "1", while { a, "1", false } exists, reports Games,
        // a, b but adds entries for Games and b alone.
        for (const foundation::Value& member : target.members) {
            changed.push_back(member);
            auto memberEntry = entry(member.description(), password, false);
            if (!contains(identifiers, memberEntry))
                identifiers.push_back(std::move(memberEntry));
        }
    }
    return changed;
}

foundation::Array LockEntryChanges::unlock(
    foundation::Array& identifiers, const Target& target, bool lockAllFolder, bool& removedAny)
{
    foundation::Array changed;
    foundation::Array toRemove;
    // Entries are collected first and erased after the loop, because erasing from the array here
    // would invalidate the iterators the loop runs on.
    for (const foundation::Value& lockEntry : identifiers) {
        foundation::Value bundleID = lockEntry.get(LockEntryKey::BundleID);
        std::string text = bundleID.description();
        // Equal entries are reported once, but one with another password is reported again: a/"1",
        // a/"1", a/"2" reports a twice.
        if (text == target.bundleID && !contains(toRemove, lockEntry)) {
            changed.push_back(bundleID);
            toRemove.push_back(lockEntry);
        }
        if (!lockAllFolder)
            continue;
        // An application's target has no members, so this finds nothing for it even while
        // LockAllFolder is on.
        auto member = std::find_if(target.members.begin(), target.members.end(),
            [&](const foundation::Value& value) { return value.description() == text; });
        if (member != target.members.end()) {
            toRemove.push_back(lockEntry);
            changed.push_back(bundleID);
        }
    }
    removedAny = !toRemove.empty();
    if (removedAny) {
        // Erasing by value also takes the equal duplicates that were skipped when collecting.
        std::erase_if(identifiers,
            [&](const foundation::Value& lockEntry) { return contains(toRemove, lockEntry); });
    }
    return changed;
}

} // namespace kestrum
