#include "pane/KestrumSetupController.h"

#include "pane/KestrumCustomSetupController.h"
#include "prefs/Bundle.h"

namespace kestrum {

KestrumSetupController::KestrumSetupController()
    : prefs::SetupController(className)
{
}

void KestrumSetupController::navigationBarButtonClicked(int)
{
    prefs::SetupController::navigationBarButtonClicked(leftButton);
}

void registerSetupClasses(prefs::Bundle& bundle)
{
    bundle.addControllerClass<KestrumSetupController>(
        KestrumSetupController::className, "PSSetupController");
    bundle.addControllerClass<KestrumCustomSetupController>(
        KestrumCustomSetupController::className, "PSListController");
}

} // namespace kestrum
