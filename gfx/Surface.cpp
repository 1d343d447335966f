#include "gfx/Surface.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <png.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace gfx {

namespace {

int pixelsFor(double points, double scale)
{
    double pixels = std::ceil(points * scale - 1e-9);
    // cairo's image surfaces stop at 32767 pixels a side.
    return std::isfinite(pixels) ? static_cast<int>(std::clamp(pixels, 0.0, 32767.0)) : 0;
}

std::uint8_t unpremultiply(std::uint32_t component, std::uint32_t alpha)
{
    return static_cast<std::uint8_t>(
        std::min<std::uint32_t>(255, (component * 255 + alpha / 2) / alpha));
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(closure);
    bytes.insert(bytes.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

bool writeAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace

Surface::Surface(Size size, double scale)
    : m_size(size)
    , m_scale(scale > 0 ? scale : 1.0)
{
    m_surface.reset(cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, pixelsFor(size.width, m_scale), pixelsFor(size.height, m_scale)));
}

int Surface::pixelWidth() const
{
    return cairo_image_surface_get_width(m_surface.get());
}

int Surface::pixelHeight() const
{
    return cairo_image_surface_get_height(m_surface.get());
}

Context Surface::context()
{
    cairo_t* cr = cairo_create(m_surface.get());
    cairo_scale(cr, m_scale, m_scale);
    Context context(cr, m_scale);
    cairo_destroy(cr);
    return context;
}

Pixel Surface::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight())
        return {};
    cairo_surface_flush(m_surface.get());
    const unsigned char* data = cairo_image_surface_get_data(m_surface.get());
    int stride = cairo_image_surface_get_stride(m_surface.get());
    // ARGB32 is one native-endian 32-bit word per pixel, premultiplied.
    std::uint32_t word = *reinterpret_cast<const std::uint32_t*>(
        data + static_cast<std::ptrdiff_t>(y) * stride + x * 4);
    std::uint32_t alpha = word >> 24;
    if (alpha == 0)
        return {};
    return { unpremultiply((word >> 16) & 0xff, alpha), unpremultiply((word >> 8) & 0xff, alpha),
        unpremultiply(word & 0xff, alpha), static_cast<std::uint8_t>(alpha) };
}

Pixel Surface::pixelAt(Point point) const
{
    return pixel(static_cast<int>(std::floor(point.x * m_scale)),
        static_cast<int>(std::floor(point.y * m_scale)));
}

std::optional<std::vector<std::uint8_t>> Surface::pngBytes() const
{
    cairo_surface_flush(m_surface.get());
    std::vector<std::uint8_t> bytes;
    if (cairo_surface_write_to_png_stream(m_surface.get(), appendBytes, &bytes)
        != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::uint8_t>> Surface::quickPngBytes() const
{
    cairo_surface_flush(m_surface.get());
    const int width = pixelWidth();
    const int height = pixelHeight();
    if (width <= 0 || height <= 0)
        return std::nullopt;
    const unsigned char* data = cairo_image_surface_get_data(m_surface.get());
    const int stride = cairo_image_surface_get_stride(m_surface.get());
    auto word = [&](int x, int y) {
        return *reinterpret_cast<const std::uint32_t*>(
            data + static_cast<std::ptrdiff_t>(y) * stride + x * 4);
    };
    // An opaque picture (a screen always is) goes without its alpha channel: a quarter less to
    // compress.
    bool opaque = true;
    for (int y = 0; y < height && opaque; ++y) {
        for (int x = 0; x < width && opaque; ++x)
            opaque = (word(x, y) >> 24) == 0xff;
    }
    const int channels = opaque ? 3 : 4;
    std::vector<png_byte> row(static_cast<std::size_t>(width) * channels);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return std::nullopt;
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> bytes;
    // libpng reports its errors by a long jump back here; nothing below owns anything that a
    // jump would leak (the vectors are made before it).
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::nullopt;
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp writer, png_bytep chunk, png_size_t length) {
            auto& out = *static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(writer));
            out.insert(out.end(), chunk, chunk + length);
        },
        nullptr);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
        opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_byte* out = row.data();
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = word(x, y);
            std::uint32_t alpha = pixel >> 24;
            std::uint32_t parts[] = { (pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff };
            for (std::uint32_t part : parts)
                *out++ = opaque  ? static_cast<png_byte>(part)
                    : alpha == 0 ? png_byte { 0 }
                                 : unpremultiply(part, alpha);
            if (!opaque)
                *out++ = static_cast<png_byte>(alpha);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

bool Surface::writePng(const std::filesystem::path& path) const
{
    // The whole picture is encoded before anything touches the disk.
    auto bytes = pngBytes();
    if (!bytes || path.filename().empty())
        return false;
    std::string temporary
        = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, *bytes) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

Image Surface::toImage() const
{
    cairo_surface_flush(m_surface.get());
    int width = pixelWidth();
    int height = pixelHeight();
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, m_surface.get(), 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = Image::fromCairoSurface(copy, m_scale);
    cairo_surface_destroy(copy);
    // A copy of a valid image surface is always valid; an invalid surface copies as empty.
    if (!image) {
        cairo_surface_t* empty = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
        image = Image::fromCairoSurface(empty, m_scale);
        cairo_surface_destroy(empty);
    }
    return *image;
}

} // namespace gfx
