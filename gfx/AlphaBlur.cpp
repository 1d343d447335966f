#include "gfx/AlphaBlur.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

namespace {

// One box pass over `count` samples `step` bytes apart; edges count as transparent.
void boxPass(
    std::uint8_t* data, int count, int step, int radius, std::vector<std::uint8_t>& scratch)
{
    scratch.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        scratch[static_cast<size_t>(i)] = data[static_cast<std::ptrdiff_t>(i) * step];
    int window = 2 * radius + 1;
    int sum = 0;
    for (int i = 0; i <= std::min(radius, count - 1); ++i)
        sum += scratch[static_cast<size_t>(i)];
    for (int i = 0; i < count; ++i) {
        data[static_cast<std::ptrdiff_t>(i) * step]
            = static_cast<std::uint8_t>((sum + window / 2) / window);
        int entering = i + radius + 1;
        int leaving = i - radius;
        if (entering < count)
            sum += scratch[static_cast<size_t>(entering)];
        if (leaving >= 0)
            sum -= scratch[static_cast<size_t>(leaving)];
    }
}

} // namespace

void blurAlpha(cairo_surface_t* alphaSurface, int radius)
{
    if (radius <= 0 || cairo_image_surface_get_format(alphaSurface) != CAIRO_FORMAT_A8)
        return;
    cairo_surface_flush(alphaSurface);
    std::uint8_t* data = cairo_image_surface_get_data(alphaSurface);
    int width = cairo_image_surface_get_width(alphaSurface);
    int height = cairo_image_surface_get_height(alphaSurface);
    int stride = cairo_image_surface_get_stride(alphaSurface);
    if (!data || width <= 0 || height <= 0)
        return;
    std::vector<std::uint8_t> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            boxPass(data + static_cast<std::ptrdiff_t>(y) * stride, width, 1, radius, scratch);
        for (int x = 0; x < width; ++x)
            boxPass(data + x, height, stride, radius, scratch);
    }
    cairo_surface_mark_dirty(alphaSurface);
}

} // namespace gfx
