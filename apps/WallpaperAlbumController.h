#pragma once

// The Settings application's wallpaper pages. Opened from "Wallpaper", the
// page lists the albums to choose a picture from: a "Camera Roll" row
// (identifier "Camera Roll") leading to another page of this class. Opened
// from that row, the page is the album itself, which shows no pictures on
// this device.

#include "prefs/ListController.h"

namespace apps {

class WallpaperAlbumController : public prefs::ListController {
public:
    static constexpr const char* cameraRoll = "Camera Roll";

    WallpaperAlbumController();

    void initForContentSize(gfx::Size size) override;
    // The page becomes the Camera Roll album when opened from its row.
    void setSpecifier(std::shared_ptr<prefs::Specifier> specifier) override;

    bool isAlbum() const { return m_isAlbum; }

private:
    bool m_isAlbum { false };
};

} // namespace apps
