#pragma once

// The modal wrapper of the locked applications page. The home list's "Locked Applications"
// row names this class as its detail class and "KestrumCustomLockedSetupController" as its
// "pane", the page the wrapper carries.
//
// The page closes the wrapper itself ("Done", the last row unlocked, Unlock All, the
// nothing-locked prompt), so every press of a navigation-bar button reaches the base wrapper
// as button 1 and the base never dismisses under the page.

#include "prefs/SetupController.h"

namespace kestrum {

class KestrumLockedSetupController : public prefs::SetupController {
public:
    static constexpr const char* className = "KestrumLockedSetupController";

    KestrumLockedSetupController();

    void navigationBarButtonClicked(int button) override;
};

} // namespace kestrum
