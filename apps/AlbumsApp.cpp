/*
 * Registers a windowed application whose root is a page with one button; a tap wraps a new album
 * page, made with its dismissing button, in a navigation controller and presents it over the
 * button page.
 */
#include "apps/AlbumsApp.h"

#include "apps/AlbumViewController.h"
#include "apps/ButtonPageController.h"
#include "apps/PhotoLibraryClasses.h"
#include "apps/StandInApplication.h"
#include "ui/NavigationController.h"

namespace apps {

void AlbumsApp::install(device::Device& device)
{
    StandInApplication::registerWindowed(device, bundleIdentifier, &registerAlbumClasses, [] {
        return ButtonPageController::create("Albums",
            { { "Open Album", [](ButtonPageController& page) {
                   page.presentViewController(
                       ui::NavigationController::create(AlbumViewController::create(true)), true);
               } } });
    });
}

} // namespace apps
