#pragma once

// How a lock applications page saves the owner's lock or unlock of one application or folder:
// the change is made in the page's working copy of the lock entries (LockEntryChanges, with
// LockAllFolder as stored now) and written through the root page's accessors, in the order
// the home-screen locker expects. Locking tells the locker which identifiers changed before
// the entries are written; unlocking writes the entries first (only when some went) and then
// tells the locker, also when nothing was removed. What the page posts afterwards is its own.

#include "foundation/Value.h"
#include "pane/LockEntryChanges.h"

#include <string>

namespace kestrum {

class LockEntrySaver {
public:
    // Locks (lock true) or unlocks the target in `identifiers` and saves the result; a lock
    // entry gets `password`.
    static void willLockApplication(foundation::Array& identifiers,
        const LockEntryChanges::Target& target, const std::string& password, bool lock);
};

} // namespace kestrum
