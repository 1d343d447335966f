#pragma once

// The modal wrapper of the custom passwords page. The home list's "Custom Passwords" row names
// this class as its detail class and "KestrumPasswordCustom" as its "pane", the page the
// wrapper carries.
//
// The page closes the wrapper itself ("Close", the end of a save, a refusal at the identity
// prompt), so every press of a navigation-bar button reaches the base wrapper as button 1 and
// the base never dismisses under the page.

#include "prefs/SetupController.h"

namespace kestrum {

class KestrumCustomPassController : public prefs::SetupController {
public:
    static constexpr const char* className = "KestrumCustomPassController";

    KestrumCustomPassController();

    void navigationBarButtonClicked(int button) override;
};

} // namespace kestrum
