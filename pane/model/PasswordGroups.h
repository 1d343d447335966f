#pragma once

// The password groups of the custom passwords page, as values: for each known password, the
// application records of the lock entries that open with it. A group is a one-key dictionary
// { password → array of application records }, the page keeps them in display order.
//
// Passwords compare as "%@" prints them, exactly (case counts), here as everywhere in the pane;
// bundle identifiers too. A lock entry whose application the companion does not list (or lists
// without a name), or whose password is none of the groups', belongs to no group: building
// leaves it out and writing the groups back leaves it as it is.

#include "foundation/Value.h"
#include "pane/model/ApplicationListFile.h"

#include <cstddef>
#include <optional>
#include <string>

namespace kestrum {

class PasswordGroups {
public:
    // --- One group ---
    static foundation::Value group(const foundation::Value& password, foundation::Array records);
    // The group's password as text; empty for a value that is not a group.
    static std::string passwordOf(const foundation::Value& group);
    // The group's records; null for a value that is not a group.
    static const foundation::Array* recordsOf(const foundation::Value& group);

    // The same elements in reverse order; nothing stays nothing.
    static std::optional<foundation::Array> reverseArray(
        const std::optional<foundation::Array>& array);

    // The first record of the file's ApplicationData whose BundleID is the identifier; nothing
    // for no identifier, no file or no such record.
    static std::optional<foundation::Value> getAppDataFromID(
        const ApplicationListFile& file, const std::optional<std::string>& identifier);

    // One group per password, in the passwords' order. A group holds, for each lock entry of
    // its password in entry order, the entry's application record when the file has one with
    // an AppName and the group does not hold it yet; sorted by name, case-insensitively.
    static foundation::Array build(const foundation::Array& passwords,
        const foundation::Array& identifiers, const ApplicationListFile& file);

    // Moves a record from one group into another at the row (a row past the end appends).
    // False, and nothing changed, for the same group or a position that does not exist.
    static bool moveRecord(foundation::Array& groups, std::size_t fromGroup, std::size_t fromRow,
        std::size_t toGroup, std::size_t toRow);

    // The lock entries with the groups' passwords: every entry of a record's bundle identifier
    // takes the password of the group that shows the record. Other entries stay as they were,
    // in their places.
    static foundation::Array applyGroups(
        foundation::Array identifiers, const foundation::Array& groups);

    // The known passwords that remain once the entries are written: the main password first,
    // then each entry's password the first time it occurs. A password no entry uses is gone.
    static foundation::Array passwordsInUse(
        const foundation::Value& mainPassword, const foundation::Array& identifiers);
};

} // namespace kestrum
