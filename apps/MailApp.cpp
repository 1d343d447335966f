/*
 * Registers the mail application with a device, supplying its identifier, its class registration
 * and a factory for its navigation controller.
 */
#include "apps/MailApp.h"

#include "apps/MailClasses.h"
#include "apps/MailNavigationController.h"
#include "apps/StandInApplication.h"

namespace apps {

void MailApp::install(device::Device& device)
{
    StandInApplication::registerWindowed(device, bundleIdentifier, &registerMailClasses,
        [] { return MailNavigationController::create(); });
}

} // namespace apps
