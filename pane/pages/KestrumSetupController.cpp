/*
 * Replaces whatever button index arrives with leftButton before the base class handles the click.
 */
#include "pane/pages/KestrumSetupController.h"

namespace kestrum {

KestrumSetupController::KestrumSetupController()
    : prefs::SetupController(className)
{
}

void KestrumSetupController::navigationBarButtonClicked(int)
{
    prefs::SetupController::navigationBarButtonClicked(leftButton);
}

} // namespace kestrum
