#pragma once

// The page an application tile reports to: the lock, hide and launch hidden applications pages
// implement it. A tile asks the page what kind of page it is (which decides the badges it
// carries) and passes a tap on to it with the tile's application record. Every call has an
// empty default, so each page implements only the calls its tiles make.

#include "foundation/Value.h"

namespace kestrum {

class AppTilePage {
public:
    enum class Kind {
        LockApplications, // KestrumAllAppsController
        HideApplications, // KestrumHideAppsController
        LaunchHiddenApplications, // KestrumShowAndLaunchHiddenApps
        Other,
    };

    virtual ~AppTilePage() = default;

    virtual Kind tilePageKind() const = 0;

    // --- Lock applications page ---
    // Asks whether to lock or unlock the application (or toggles it in fast mode).
    virtual void applicationsAlert(const foundation::Value& /*record*/) { }
    // Warns before the question for "Settings", "Cydia" or "Phone" while it is not locked.
    virtual void showError(const foundation::Value& /*record*/) { }

    // --- Hide applications page ---
    // Asks whether to hide or unhide the application; withHidden is the tile's hidden state
    // as just read from the settings file.
    virtual void buttonWasHitWithHidden(const foundation::Value& /*record*/, bool /*withHidden*/) {
    }

    // --- Launch hidden applications page ---
    // Asks the home-screen locker to start the application.
    virtual void buttonWasHit(const foundation::Value& /*record*/) { }
};

} // namespace kestrum
