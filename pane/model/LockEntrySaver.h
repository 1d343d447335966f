#pragma once

// How a lock applications page saves the owner's lock or unlock of one application or folder:
// the change is made in the page's working copy of the lock entries (LockEntryChanges, with
// LockAllFolder as stored now) and written through PaneSettings, in the order the home-screen
// locker expects. Locking tells the locker which identifiers changed before the entries are
// written; unlocking writes the entries first (only when some went) and then tells the locker,
// also when nothing was removed. What the page posts afterwards is its own.
//
// A change the store did not write is forgotten: the working copy goes back to what it was,
// and the failed write is returned for the page to report. When the first of the two writes
// fails the second is not made, so the file never holds the entries without the locker's
// record of them. The other half is harmless: after a lock, identifiers recorded as changed
// whose entries were not written only ask again if they are locked; after an unlock, the
// previous record stays while the entries are gone.

#include "foundation/Value.h"
#include "pane/model/LockEntryChanges.h"
#include "store/SettingsFile.h"

#include <string>

namespace kestrum {

class LockEntrySaver {
public:
    // Locks (lock true) or unlocks the target in `identifiers` and saves the result; a lock
    // entry gets `password`. Returns the outcome of the write that decides whether the change
    // stands; on a failure `identifiers` is as it was before the call.
    static SettingsWrite willLockApplication(foundation::Array& identifiers,
        const LockEntryChanges::Target& target, const std::string& password, bool lock);
};

} // namespace kestrum
