/*
 * Registers the camera as a windowed application, with its class loader and a maker of its root
 * page.
 */
#include "apps/CameraApp.h"

#include "apps/PLCameraPageController.h"
#include "apps/PhotoLibraryClasses.h"
#include "apps/StandInApplication.h"

namespace apps {

void CameraApp::install(device::Device& device)
{
    StandInApplication::registerWindowed(device, bundleIdentifier, &registerCameraClasses,
        [] { return PLCameraPageController::make(); });
}

} // namespace apps
