/*
 * Makes a navigation controller whose only page is the album page with its dismissing button,
 * under the object class that cameraClass finds for it.
 */
#include "apps/CameraAlbumController.h"

#include "apps/AlbumViewController.h"
#include "apps/PhotoLibraryClasses.h"

namespace apps {

std::shared_ptr<CameraAlbumController> CameraAlbumController::create()
{
    auto album = std::make_shared<CameraAlbumController>();
    album->setViewControllers({ AlbumViewController::create(true) });
    return album;
}

CameraAlbumController::CameraAlbumController()
{
    setObjectClass(cameraClass("CameraAlbumController"));
}

} // namespace apps
