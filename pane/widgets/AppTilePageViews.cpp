/*
 * Builds the stacked views of a tile page at screen size and returns them together, with no tiles
 * in the scroll view yet.
 */
#include "pane/widgets/AppTilePageViews.h"

#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/FileSystem.h"
#include "device/Process.h"
#include "ui/DeviceInfo.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"

#include <string>

namespace kestrum {

AppTilePageViews AppTilePageViews::make()
{
    gfx::Rect screen = ui::DeviceInfo::screenBounds();
    AppTilePageViews views { ui::View::create(screen), ui::ScrollView::create(screen) };
    views.appScrollView->setBackgroundColor(gfx::Color::clear());

    auto& fileSystem = device::Process::current().device().fileSystem();
    std::string wallpaper(paths::savedWallpaper);
    // Checked on each call, so a wallpaper saved later is picked up by the next page that is made.
    if (!fileSystem.exists(wallpaper))
        wallpaper = paths::savedWallpaperDefault;
    auto background = ui::ImageView::create(screen);
    background->setImage(ui::Image::withContentsOfFile(wallpaper));
    // Subviews stack in the order they are added, so the wallpaper must go in before the scroll
    // view that lies over it.
    views.mainAppView->addSubview(background);
    views.mainAppView->addSubview(views.appScrollView);
    return views;
}

} // namespace kestrum
