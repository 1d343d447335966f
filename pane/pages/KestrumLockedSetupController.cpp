/*
 * Hands every navigation bar button press to the base setup controller as a press of the left
 * button.
 */
#include "pane/pages/KestrumLockedSetupController.h"

namespace kestrum {

KestrumLockedSetupController::KestrumLockedSetupController()
    : prefs::SetupController(className)
{
}

void KestrumLockedSetupController::navigationBarButtonClicked(int)
{
    prefs::SetupController::navigationBarButtonClicked(leftButton);
}

} // namespace kestrum
