#pragma once

// One entry of the Settings application's list for an installed pane: the
// small property list a package installs in
// /Library/PreferenceLoader/Preferences/ (one file per entry), naming the
// label shown, the preference bundle to load, its icon (a file of the
// bundle's folder) and the class of the page the entry opens:
//
//     { "entry": { "label": "Kestrum Pro", "bundle": "KestrumProSettings6",
//                  "icon": "KestrumProSettingsIcon.png", "cell": "PSLinkCell",
//                  "detail": "KestrumProSettingsAppDelegate" } }
//
// The bundle is a plain file name and the icon a path inside the bundle's
// folder: entry files come from packages, so an entry whose names would lead
// out of the bundle's folder is refused.

#include "foundation/Result.h"
#include "foundation/Value.h"

#include <string>
#include <vector>

namespace device {
class FileSystem;
}

namespace prefs {

struct PreferenceEntry {
    static constexpr const char* folder = "/Library/PreferenceLoader/Preferences";

    std::string label;
    std::string bundle;
    std::string icon; // empty for none
    std::string detail;

    // The entry of a file's contents; an error naming what is wrong.
    static foundation::Result<PreferenceEntry> fromPropertyList(const foundation::Value& root);
    foundation::Value toPropertyList() const;

    // The device path of the entry's file: <folder>/<bundle>.plist.
    std::string filePath() const;
    // The device path of the icon in the bundle's folder; empty without one.
    std::string iconPath() const;

    // The entries installed on the device, sorted by label as the phone
    // sorts names. Files that are no entry are left out and named in
    // `refused`, with the reason.
    struct Installed {
        std::vector<PreferenceEntry> entries;
        std::vector<std::string> refused;
    };
    static Installed loadInstalled(const device::FileSystem& fileSystem);
};

} // namespace prefs
