/*
 * Paints a numbered landscape from back to front, sky, sun and then hills, in fractions of the
 * size, and can encode it as PNG bytes in memory.
 */
#include "apps/CameraArtwork.h"

#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Image.h"

#include <cairo.h>
#include <cmath>

namespace apps {

gfx::Surface CameraArtwork::photo(gfx::Size size, int number)
{
    using gfx::Color;
    gfx::Surface surface(size);
    gfx::Context context = surface.context();
    const double w = size.width;
    const double h = size.height;
    // A fixed walk through the hues, so neighbouring numbers look clearly apart.
    const double step = std::fmod(number * 0.37, 1.0);

    // Number 1 gives step 0.37, so hue 0.587 and a sun starting at 0.372 of the width; number 3
    // wraps from 1.11 to 0.11.
    context.setFillColor(Color::hsb(0.55 + step * 0.1, 0.45, 0.95));
    context.fillRect({ 0, 0, w, h });
    context.setFillColor(Color::rgb(1, 0.85, 0.25));
    // Both sides use the width, which keeps the sun round in a picture of any shape.
    context.fillEllipseInRect({ w * (0.15 + step * 0.6), h * 0.12, w * 0.16, w * 0.16 });
    // Two hills, the far one lighter.
    context.setFillColor(Color::hsb(0.3, 0.45, 0.7));
    // The ellipses run past the lower edge, so only their tops show as hills.
    context.fillEllipseInRect({ -w * 0.2, h * 0.55, w * 0.9, h * 0.7 });
    context.setFillColor(Color::hsb(0.33, 0.6, 0.5));
    context.fillEllipseInRect({ w * 0.3, h * 0.6, w * 1.0, h * 0.8 });
    return surface;
}

std::optional<foundation::Data> CameraArtwork::photoPng(gfx::Size size, int number)
{
    foundation::Data bytes;
    // Cairo hands over the file in pieces, so each is appended; the closure carries the buffer
    // because a C callback can't capture.
    auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<foundation::Data*>(closure)->insert(
            static_cast<foundation::Data*>(closure)->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    const gfx::Image image = photo(size, number).toImage();
    if (cairo_surface_write_to_png_stream(image.cairoSurface(), append, &bytes)
        != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    return bytes;
}

} // namespace apps
