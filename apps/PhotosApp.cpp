/*
 * Registers a windowed application together with the album classes, and builds its first screen: a
 * navigation controller around a page with one button, which pushes the album page.
 */
#include "apps/PhotosApp.h"

#include "apps/AlbumViewController.h"
#include "apps/ButtonPageController.h"
#include "apps/PhotoLibraryClasses.h"
#include "apps/StandInApplication.h"
#include "ui/NavigationController.h"

namespace apps {

void PhotosApp::install(device::Device& device)
{
    StandInApplication::registerWindowed(device, bundleIdentifier, &registerAlbumClasses, [] {
        auto albums = ButtonPageController::create("Albums",
            { { AlbumViewController::title, [](ButtonPageController& page) {
                   // The page is asked for its navigation controller at the tap, since it is
                   // created before the controller that wraps it.
                   if (auto navigation = page.navigationController())
                       navigation->pushViewController(AlbumViewController::create(false), true);
               } } });
        return ui::NavigationController::create(albums);
    });
}

} // namespace apps
