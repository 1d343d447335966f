#pragma once

// The lists of the four application pages, built from the companion's application list file
// and the settings record:
//
//   lock applications page         every record of the list file, sorted;
//   hide applications page         the list file without its folders (the "Newsstand" folder
//                                  stays), with the stored hidden records merged back, sorted;
//   launch hidden applications     the stored hidden records without the Newsstand folder,
//                                  sorted;
//   locked applications page       for each lock entry, the list file's first record of that
//                                  bundle identifier, sorted.
//
// Records are compared as the pages compare them: a field "as text" is its "%@" description
// (so a number compares as its digits and a missing field as "(null)"), whole records by
// equality. Elements that are not dictionaries (a damaged file or record) are left out of every
// list; nothing here fails on a record of the wrong shape.

#include "foundation/Value.h"
#include "pane/model/ApplicationListFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrum {

class AppListBuilders {
public:
    // Fields of an application record.
    static constexpr char appNameKey[] = "AppName";
    static constexpr char bundleIDKey[] = "BundleID";
    static constexpr char isFolderKey[] = "IsFolder";
    static constexpr char bundleIDsKey[] = "BundleIDs";
    static constexpr char iconPathKey[] = "IconPath";
    // The one folder that can be hidden.
    static constexpr char newsstandName[] = "Newsstand";

    // The "%@" text of a field of a record ("(null)" when it is missing).
    static std::string textOf(const foundation::Value& record, std::string_view key);

    // Ascending by the text of AppName with the localized case-insensitive comparison of the
    // current device's locale; records of equal names keep their order.
    static void sortByName(foundation::Array& records);

    // Lock applications page: when the file holds ApplicationData, the list becomes its
    // records, sorted; otherwise the list is left as it was.
    static void buildLockList(const ApplicationListFile& file, foundation::Array& list);

    // Hide applications page: when the file exists, the list becomes its records without the
    // folders other than "Newsstand", then each stored hidden record not already in the list
    // (whole-record equality) is appended, and the list is sorted; otherwise the list is left
    // as it was.
    static void buildHideList(const ApplicationListFile& file,
        const foundation::Array& hiddenRecords, foundation::Array& list);

    // Launch hidden applications page: the stored HiddenApplications (nothing when absent or
    // not an array) without every record equal to the first Newsstand folder record, sorted.
    static foundation::Array buildLaunchHiddenList(
        const std::optional<foundation::Value>& hiddenApplications);

    // Locked applications page: empty when the file does not exist; otherwise, for each lock
    // entry in order, a copy of the first record of ApplicationData whose BundleID text equals
    // the entry's, sorted. Equal entries give equal rows.
    static foundation::Array buildLockedList(
        const ApplicationListFile& file, const foundation::Array& lockEntries);
};

} // namespace kestrum
