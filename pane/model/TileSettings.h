#pragma once

// What the application tiles of the lock, hide and launch hidden applications pages ask of the
// settings, answered from one record: whether an application is locked (its bundle identifier
// has a lock entry; the first one counts) and custom (that entry's password differs from the
// main password), and whether it is hidden (a hidden application has its name). A page reads it
// once when it lays out its tiles, so its N tiles cost one read of the file and no copy of the
// lock entries each; a tile asked again later (on a notice, on a tap) reads the file itself.

#include "foundation/Value.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace kestrum {

class TileSettings {
public:
    struct LockState {
        bool locked { false };
        bool custom { false };
    };

    // From one read of the current process's settings record (PaneSettings::record).
    static TileSettings read();
    // From a record; missing or malformed keys read as nothing locked and nothing hidden.
    explicit TileSettings(const foundation::Dictionary& record);

    LockState lockState(const std::string& bundleID) const;
    bool isHidden(const std::string& appName) const;

private:
    // The password of each bundle identifier's first lock entry.
    std::unordered_map<std::string, std::string> m_firstPasswords;
    // The main password as the tiles compare it: empty when there is none.
    std::string m_mainPassword;
    std::unordered_set<std::string> m_hiddenNames;
};

} // namespace kestrum
