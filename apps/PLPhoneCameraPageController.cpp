/*
 * Lets the base constructor run, then gives the object its subclass's runtime class.
 */
#include "apps/PLPhoneCameraPageController.h"

#include "apps/PhotoLibraryClasses.h"

namespace apps {

PLPhoneCameraPageController::PLPhoneCameraPageController()
{
    setObjectClass(cameraClass("PLPhoneCameraPageController"));
}

} // namespace apps
