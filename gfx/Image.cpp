#include "gfx/Image.h"

#include <cstring>

namespace gfx {

namespace {

struct ByteReader {
    std::span<const std::uint8_t> bytes;
    size_t offset { 0 };
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length)
{
    auto* reader = static_cast<ByteReader*>(closure);
    if (reader->bytes.size() - reader->offset < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// Takes ownership of the surface; an error surface (cairo's way of saying the PNG could
// not be read) becomes no image.
std::optional<Image> adopt(cairo_surface_t* surface, double scale)
{
    auto image = Image::fromCairoSurface(surface, scale);
    cairo_surface_destroy(surface);
    return image;
}

} // namespace

Image::Image(cairo_surface_t* surface, double scale)
    : m_surface(cairo_surface_reference(surface), Destroy {})
    , m_scale(scale)
{
}

std::optional<Image> Image::fromCairoSurface(cairo_surface_t* surface, double scale)
{
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS
        || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE || !(scale > 0))
        return std::nullopt;
    cairo_surface_flush(surface);
    return Image(surface, scale);
}

std::optional<Image> Image::loadPng(const std::filesystem::path& hostPath, double scale)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(hostPath, error))
        return std::nullopt;
    return adopt(cairo_image_surface_create_from_png(hostPath.c_str()), scale);
}

std::optional<Image> Image::fromPngBytes(std::span<const std::uint8_t> bytes, double scale)
{
    ByteReader reader { bytes };
    return adopt(cairo_image_surface_create_from_png_stream(readBytes, &reader), scale);
}

Size Image::size() const
{
    return { pixelWidth() / m_scale, pixelHeight() / m_scale };
}

int Image::pixelWidth() const
{
    return cairo_image_surface_get_width(m_surface.get());
}

int Image::pixelHeight() const
{
    return cairo_image_surface_get_height(m_surface.get());
}

} // namespace gfx
