#pragma once

// Which build of the product a phone's system version gets. The pane, the guard library, the
// springboard locker and every program that reads the settings file decide it with this one
// rule, so they always agree on the edition and on the format of the settings file.
//
// A version is read as its leading numbers separated by dots ("6.1.3" is 6, 1, 3; "10.2" is
// 10, 2; "7.0b2" is 7, 0); a missing number counts as 0, so "6" is "6.0". Versions compare
// number by number, as the guard library compares its floor "6.0":
//
//   "3.1.3"  older than any edition   the iOS 4 edition, the guard does not start
//   "4.3"                             the iOS 4 edition, the guard does not start
//   "5.1.1"                           the iOS 5 edition, the guard does not start
//   "6", "6.0", "6.1.3", "10.2"       the iOS 6 edition, the guard starts
//   "", "abc", "iOS 6"  unreadable    the iOS 6 edition, the guard starts
//
// A version older than any edition gets the oldest one: like the iOS 4 and iOS 5 editions it
// keeps the plain settings file the locker reads there, and the guard stays out. An unreadable
// version gets the current edition: the product does not fall back to its older builds on a
// guess, and the guard starts exactly where the iOS 6 edition runs.

#include <string_view>

namespace kestrum {

class EditionRule {
public:
    enum class Edition { iOS4, iOS5, iOS6 };

    static Edition editionFor(std::string_view systemVersion);

    // Whether the version is older than the oldest edition ("4.0"): the product was made for no
    // such phone, though editionFor() gives it the oldest edition.
    static bool olderThanEveryEdition(std::string_view systemVersion);

    // Whether the guard library starts on the phone: the version compares not below "6.0".
    static bool guardStarts(std::string_view systemVersion);

    // Whether the edition keeps the plain settings file (the iOS 4 and iOS 5 editions) rather
    // than the encrypted one.
    static bool keepsPlainSettings(Edition edition) { return edition != Edition::iOS6; }
};

} // namespace kestrum
