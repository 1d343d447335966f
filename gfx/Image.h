#pragma once

#include "gfx/Geometry.h"

#include <cairo.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace gfx {

// A decoded bitmap. Images are immutable and cheap to copy: copies share the pixels.
class Image {
public:
    // Reads a PNG file; a missing, unreadable or malformed file gives no image. The scale
    // says how many pixels make one point (2 for artwork drawn for a double-density screen).
    static std::optional<Image> loadPng(const std::filesystem::path& hostPath, double scale = 1.0);
    static std::optional<Image> fromPngBytes(
        std::span<const std::uint8_t> bytes, double scale = 1.0);

    // Takes a reference to a cairo image surface that nobody draws into any more.
    static std::optional<Image> fromCairoSurface(cairo_surface_t*, double scale = 1.0);

    // Size in points.
    Size size() const;
    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const { return m_scale; }

    cairo_surface_t* cairoSurface() const { return m_surface.get(); }

private:
    Image(cairo_surface_t* surface, double scale);

    struct Destroy {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    std::shared_ptr<cairo_surface_t> m_surface;
    double m_scale { 1 };
};

} // namespace gfx
