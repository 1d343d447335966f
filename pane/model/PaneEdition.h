#pragma once

// Which build of the pane a Settings process loaded. The iOS 6 pane and the earlier editions
// (for iOS 4 and iOS 5) share the page classes; where they behave differently a page asks the
// edition of its process. The edition is set by the load-time entry of the bundle that was
// loaded and lasts as long as the process; a process that loaded none counts as iOS 6.

#include "contracts/EditionRule.h"

#include <string>
#include <string_view>

namespace kestrum {

class PaneEdition {
public:
    using Kind = EditionRule::Edition;

    // The edition a phone of that system version gets (EditionRule: below 5 the iOS 4 edition,
    // 5.x the iOS 5 edition, 6 and later or an unreadable version the iOS 6 edition).
    static Kind forSystemVersion(std::string_view systemVersion)
    {
        return EditionRule::editionFor(systemVersion);
    }

    // The edition of the current process.
    static Kind current();
    static void setCurrent(Kind kind);
    // True in the iOS 4 and iOS 5 editions: the plain settings file, no companion.
    static bool isEarlier() { return current() != Kind::iOS6; }

    // The bundle's name ("KestrumProSettings4") and its folder on the device.
    static const char* bundleName(Kind kind);
    static std::string bundleFolder(Kind kind);
    // The folder of the current process's edition.
    static std::string currentBundleFolder() { return bundleFolder(current()); }
};

} // namespace kestrum
