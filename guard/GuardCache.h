#pragma once

// The guard library's state in one process: the settings it caches, the three lock flags
// derived from the cached identifiers, and the last view controller slot. One per process, held
// by a Process::local and shared with the guard's replacements; made empty when the library
// first needs it; everything here is read and written on the process's main thread only.
//
// The delay flag is not here: it lives in the settings file and is read at every use.

#include "foundation/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

namespace kestrum {

struct GuardCache {
    bool delayLock { false };
    bool showNumbers { false };
    bool launchButton { false };
    std::string universalPassword;
    // Nothing until the first load; then a copy of the record's lock entries.
    std::optional<foundation::Array> identifiers;
    std::shared_ptr<ui::ViewController> lastViewController;

    bool isPhotosLocked { false };
    bool isCameraLocked { false };
    bool isMailLocked { false };
    // Set at start-up in Mail and Photos: their own lock is the home screen locker's business
    // there, so the flag stays off in that process, also after a reload.
    bool exemptMail { false };
    bool exemptPhotos { false };

    bool anyLocked() const { return isPhotosLocked || isCameraLocked || isMailLocked; }

    // The cache of the current process.
    static GuardCache& current();
    // The same cache, shared, for what may outlive the process's own objects: the guard's
    // replacements, which the process's runtime keeps until its classes go.
    static std::shared_ptr<GuardCache> shared();
};

} // namespace kestrum
