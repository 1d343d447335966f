#pragma once

#include "gfx/Context.h"
#include "gfx/Geometry.h"
#include "gfx/Image.h"

#include <cairo.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace gfx {

// One pixel with straight (not premultiplied) alpha.
struct Pixel {
    std::uint8_t r { 0 };
    std::uint8_t g { 0 };
    std::uint8_t b { 0 };
    std::uint8_t a { 0 };

    friend bool operator==(const Pixel&, const Pixel&) = default;
};

// A transparent bitmap to draw into, sized in points, with scale pixels per point.
class Surface {
public:
    explicit Surface(Size size, double scale = 1.0);

    Size size() const { return m_size; }
    double scale() const { return m_scale; }
    int pixelWidth() const;
    int pixelHeight() const;

    // A fresh context drawing in points onto the whole surface.
    Context context();

    // The pixel at device coordinates (pixels, not points); transparent outside the surface.
    Pixel pixel(int x, int y) const;
    // The pixel covering the point.
    Pixel pixelAt(Point) const;

    // The pixels encoded as a PNG file's bytes; nothing when they cannot be encoded.
    std::optional<std::vector<std::uint8_t>> pngBytes() const;
    // The same picture encoded for speed rather than size (zlib level 1, one cheap filter), for
    // pictures sent at once and not kept: several times quicker, somewhat larger.
    std::optional<std::vector<std::uint8_t>> quickPngBytes() const;
    // Writes the pixels as a PNG file at a host path, whole or not at all: the picture goes
    // to a temporary file beside the target, flushed, and is renamed over it. False when the
    // file could not be written; the file that was there stays as it was and no temporary
    // file is left. Files on a device go through its file system with pngBytes() instead.
    bool writePng(const std::filesystem::path&) const;
    // A copy of the pixels as an image of the same scale.
    Image toImage() const;

private:
    struct Destroy {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    std::unique_ptr<cairo_surface_t, Destroy> m_surface;
    Size m_size;
    double m_scale { 1 };
};

} // namespace gfx
