#pragma once

// How the lock applications page changes the lock entries (Identifiers) when the owner locks or
// unlocks one application or folder, and which bundle identifiers it reports as changed to the
// home-screen locker. Identifiers compare as their "%@" texts.
//
// Locking appends the entry { BundleID, Password, IsFolder }; a folder locked while
// LockAllFolder is on also gives each member an entry with the same password, unless an equal
// entry is there already (a member with a custom password gets a second entry).
//
// Unlocking removes every entry of the identifier and, while LockAllFolder is on, every entry of
// a member of the folder, whatever its password; entries equal to one removed go with it.

#include "foundation/Value.h"

#include <string>

namespace kestrum {

class LockEntryChanges {
public:
    // What the owner is locking or unlocking.
    struct Target {
        // The application's BundleID, or the folder's name.
        std::string bundleID;
        bool isFolder { false };
        // A folder's members (its BundleIDs); empty otherwise.
        foundation::Array members;
    };

    // What a tap on an application record asks about: a folder (IsFolder reads true) by its
    // AppName with its BundleIDs as members, an application by its BundleID.
    static Target targetOf(const foundation::Value& record);
    // Whether some lock entry has that BundleID.
    static bool isLocked(const foundation::Array& identifiers, const std::string& bundleID);

    // Appends the entries of the target to the lock entries; answers the changed identifiers
    // in order (the target, then each member while LockAllFolder is on).
    static foundation::Array lock(foundation::Array& identifiers, const Target& target,
        const std::string& password, bool lockAllFolder);

    // Removes the target's entries (and its members' while LockAllFolder is on) from the lock
    // entries; answers the changed identifiers in the order met. `removedAny` says whether the
    // lock entries changed.
    static foundation::Array unlock(
        foundation::Array& identifiers, const Target& target, bool lockAllFolder, bool& removedAny);

    // A lock entry.
    static foundation::Value entry(
        const std::string& bundleID, const std::string& password, bool isFolder);
};

} // namespace kestrum
