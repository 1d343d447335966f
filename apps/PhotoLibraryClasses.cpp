/*
 * Registers the photo library's runtime classes in two layers and looks them up by name. The
 * camera layer pulls in the album layer, which first registers the interface classes that serve as
 * superclasses. Methods are defined only on the call that first adds a layer, so later calls leave
 * replaced methods alone.
 */
#include "apps/PhotoLibraryClasses.h"

#include "apps/PLCameraImageWellView.h"
#include "apps/PLCameraPageController.h"
#include "apps/PLFetchingAlbum.h"
#include "runtime/Runtime.h"
#include "ui/Classes.h"

#include <stdexcept>
#include <string>

namespace apps {

namespace {

// Superclasses come before their subclasses.
constexpr ui::ClassEntry cameraClasses[] = {
    { "PLCameraPageController", "UIViewController" },
    { "PLPhoneCameraPageController", "PLCameraPageController" },
    { "PLCameraImageWellView", "UIButton" },
    { "CameraAlbumController", "UINavigationController" },
};

// The first entry doubles as the sign that this layer is already registered, so it must stay a
// class that registration adds.
constexpr ui::ClassEntry albumClasses[] = {
    { "PLFetchingAlbum", "NSObject" },
    { "AlbumViewController", "UIViewController" },
};

runtime::Class& found(runtime::Class* cls, std::string_view name)
{
    if (cls == nullptr)
        throw std::logic_error("no class of the photo library is named " + std::string(name));
    return *cls;
}

} // namespace

void registerCameraClasses(runtime::Runtime& runtime)
{
    // The camera album shows an album page.
    registerAlbumClasses(runtime);
    // Asked before registering, because afterwards the class exists in either case and the methods
    // would never be defined.
    const bool loaded = runtime.getClass(cameraClasses[0].first) != nullptr;
    ui::registerMissingClasses(runtime, cameraClasses);
    if (loaded)
        return;
    PLCameraPageController::defineMethods(*runtime.getClass("PLCameraPageController"));
    PLCameraImageWellView::defineMethods(*runtime.getClass("PLCameraImageWellView"));
}

void registerAlbumClasses(runtime::Runtime& runtime)
{
    ui::registerClasses(runtime);
    const bool loaded = runtime.getClass(albumClasses[0].first) != nullptr;
    ui::registerMissingClasses(runtime, albumClasses);
    // Defining the methods again would overwrite a replacement that a library has put in.
    if (loaded)
        return;
    PLFetchingAlbum::defineMethods(*runtime.getClass("PLFetchingAlbum"));
}

runtime::Class& cameraClass(std::string_view name)
{
    return found(ui::findClassRegisteringLayer(name, registerCameraClasses), name);
}

runtime::Class& albumClass(std::string_view name)
{
    return found(ui::findClassRegisteringLayer(name, registerAlbumClasses), name);
}

} // namespace apps
