/*
 * Hands the base class its name, and passes every bar button tap on as the left button's.
 */
#include "pane/pages/KestrumCustomPassController.h"

namespace kestrum {

KestrumCustomPassController::KestrumCustomPassController()
    : prefs::SetupController(className)
{
}

void KestrumCustomPassController::navigationBarButtonClicked(int)
{
    prefs::SetupController::navigationBarButtonClicked(leftButton);
}

} // namespace kestrum
