#pragma once

// The views of a tile page (the lock, hide and launch hidden applications pages), all with the
// main screen's bounds: the page's view, on it an image view with the saved wallpaper
// (SavedWallpaper.png, or SavedWallpaperDefault.png when the first does not exist), and over
// the image a clear scroll view that will hold the tiles.

#include <memory>

namespace ui {
class ScrollView;
class View;
} // namespace ui

namespace kestrum {

class AppTilePageViews {
public:
    static AppTilePageViews make();

    std::shared_ptr<ui::View> mainAppView;
    std::shared_ptr<ui::ScrollView> appScrollView;
};

} // namespace kestrum
