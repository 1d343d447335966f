#pragma once

// The home screen's pictures, painted with the drawing context: application icons (a rounded
// square in the application's colour with a white glyph), folder icons (the members' icons in
// small on a frosted square) and the wallpaper.

#include "apps/IconLook.h"
#include "gfx/Geometry.h"
#include "gfx/Surface.h"

#include <span>
#include <string_view>

namespace gfx {
class Context;
class Image;
} // namespace gfx

namespace apps {

class HomeScreenArtwork {
public:
    static constexpr double iconSize = 57;

    static gfx::Surface applicationIcon(const IconLook& look);
    // The folder's icon: up to nine member icons, three to a row.
    static gfx::Surface folderIcon(std::span<const gfx::Image> memberIcons);
    static gfx::Surface wallpaper(gfx::Size size);

    // The look of an application the built-in list does not describe, derived from its bundle
    // identifier (the colour) and name (the first letter), the same on every run.
    static IconLook lookFor(std::string_view bundleIdentifier, std::string_view name);

    // The glyph names the artwork knows besides "text:".
    static std::span<const std::string_view> shapeGlyphs();

private:
    static void paintGlyph(gfx::Context&, std::string_view glyph, gfx::Rect box);
};

} // namespace apps
