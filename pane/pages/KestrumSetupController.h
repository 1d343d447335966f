#pragma once

// The modal wrapper of the first-time setup form. The row that opens it names
// this class as its detail class and "KestrumCustomSetupController" as its
// "pane", the form page the wrapper carries.
//
// The form closes the wrapper itself (after a successful save, or on
// "Cancel"), so every press of a navigation-bar button reaches the base
// wrapper as button 1 and the base never dismisses under the form.

#include "prefs/SetupController.h"

namespace kestrum {

class KestrumSetupController : public prefs::SetupController {
public:
    static constexpr const char* className = "KestrumSetupController";

    KestrumSetupController();

    void navigationBarButtonClicked(int button) override;
};

} // namespace kestrum
