#include "apps/WallpaperAlbumController.h"

#include "prefs/Specifier.h"

namespace apps {

WallpaperAlbumController::WallpaperAlbumController()
    : prefs::ListController("WallpaperAlbumController")
{
}

void WallpaperAlbumController::initForContentSize(gfx::Size size)
{
    prefs::ListController::initForContentSize(size);
    setTitle("Wallpaper");
    auto roll = prefs::Specifier::create(cameraRoll, prefs::CellKind::Link, cameraRoll);
    roll->setDetailControllerClass("WallpaperAlbumController");
    setSpecifiers({ prefs::Specifier::create({}, prefs::CellKind::Group), roll });
}

void WallpaperAlbumController::setSpecifier(std::shared_ptr<prefs::Specifier> specifier)
{
    bool album = specifier && specifier->identifier() == cameraRoll;
    prefs::ListController::setSpecifier(std::move(specifier));
    if (!album)
        return;
    m_isAlbum = true;
    setTitle(cameraRoll);
    setSpecifiers({});
}

} // namespace apps
