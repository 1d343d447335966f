#pragma once

// Snapshot tests: a rendered surface compared with a golden PNG kept under tests/.
//
//   EXPECT_TRUE(testsupport::matchesGolden(surface, testsupport::goldenPath("render", "alert")));
//
// Pixels match when no channel (red, green, blue, alpha) differs by more than the tolerance;
// the pictures match when they have the same size and at most a small share of pixels do not
// match, which absorbs the anti-aliasing differences between machines. On a mismatch the
// actual picture and a difference picture (differing pixels red over a faded copy of the
// actual one) are written into the current folder (the test's folder in the build tree) as
// <name>.actual.png and <name>.diff.png, and the failure names them.
//
// With the environment variable KESTRUM_RECORD_GOLDENS=1 the golden is written instead (its
// folder made when missing) and the check passes: look at every recorded PNG before you
// commit it.

#include "gfx/Surface.h"
#include "support/SharedFixtures.h"

#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace testsupport {

struct SnapshotTolerance {
    int channel { 8 }; // out of 255
    double differingShare { 0.005 }; // of all pixels
};

// The golden of a test folder: <source>/tests/<folder>/goldens/<name>.png.
inline std::filesystem::path goldenPath(std::string_view testFolder, std::string_view name)
{
    return sourceDir() / "tests" / std::string(testFolder) / "goldens"
        / (std::string(name) + ".png");
}

inline bool recordingGoldens()
{
    const char* record = std::getenv("KESTRUM_RECORD_GOLDENS");
    return record != nullptr && std::string_view(record) == "1";
}

namespace snapshot_detail {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A pixel of an ARGB32 image with straight alpha, as gfx::Surface answers them.
inline gfx::Pixel pixelOf(cairo_surface_t* image, int x, int y)
{
    const unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    std::uint32_t word = *reinterpret_cast<const std::uint32_t*>(
        data + static_cast<std::ptrdiff_t>(y) * stride + x * 4);
    std::uint32_t alpha = word >> 24;
    if (alpha == 0)
        return {};
    auto straight = [alpha](std::uint32_t component) {
        return static_cast<std::uint8_t>(
            std::min<std::uint32_t>(255, (component * 255 + alpha / 2) / alpha));
    };
    return { straight((word >> 16) & 0xff), straight((word >> 8) & 0xff), straight(word & 0xff),
        static_cast<std::uint8_t>(alpha) };
}

inline void setPixel(cairo_surface_t* image, int x, int y, gfx::Pixel pixel)
{
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    auto premultiply = [&](std::uint8_t component) {
        return static_cast<std::uint32_t>((component * pixel.a + 127) / 255);
    };
    std::uint32_t word = (static_cast<std::uint32_t>(pixel.a) << 24) | (premultiply(pixel.r) << 16)
        | (premultiply(pixel.g) << 8) | premultiply(pixel.b);
    *reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride + x * 4)
        = word;
}

inline bool close(gfx::Pixel a, gfx::Pixel b, int tolerance)
{
    auto near = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

} // namespace snapshot_detail

inline ::testing::AssertionResult matchesGolden(const gfx::Surface& actual,
    const std::filesystem::path& golden, SnapshotTolerance tolerance = {})
{
    using namespace snapshot_detail;
    std::string name = golden.stem().string();
    std::filesystem::path actualPath = std::filesystem::current_path() / (name + ".actual.png");
    std::filesystem::path diffPath = std::filesystem::current_path() / (name + ".diff.png");

    if (recordingGoldens()) {
        std::error_code error;
        std::filesystem::create_directories(golden.parent_path(), error);
        if (!actual.writePng(golden))
            return ::testing::AssertionFailure() << "cannot record the golden " << golden;
        return ::testing::AssertionSuccess() << "recorded " << golden;
    }

    SurfacePtr expected(cairo_image_surface_create_from_png(golden.c_str()));
    if (cairo_surface_status(expected.get()) != CAIRO_STATUS_SUCCESS) {
        actual.writePng(actualPath);
        return ::testing::AssertionFailure()
            << "no readable golden " << golden << "; the picture is in " << actualPath
            << " (run with KESTRUM_RECORD_GOLDENS=1 to record it)";
    }
    // Goldens written by cairo come back as ARGB32 or, when fully opaque, RGB24 with the
    // same layout and an ignored alpha byte.
    bool opaqueGolden = cairo_image_surface_get_format(expected.get()) == CAIRO_FORMAT_RGB24;
    int width = actual.pixelWidth();
    int height = actual.pixelHeight();
    if (cairo_image_surface_get_width(expected.get()) != width
        || cairo_image_surface_get_height(expected.get()) != height) {
        actual.writePng(actualPath);
        return ::testing::AssertionFailure()
            << "the picture is " << width << "×" << height << " pixels, the golden " << golden
            << " is " << cairo_image_surface_get_width(expected.get()) << "×"
            << cairo_image_surface_get_height(expected.get()) << "; the picture is in "
            << actualPath;
    }

    cairo_surface_flush(expected.get());
    SurfacePtr diff(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_surface_flush(diff.get());
    long differing = 0;
    int worst = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            gfx::Pixel want = pixelOf(expected.get(), x, y);
            if (opaqueGolden) {
                // The alpha byte of RGB24 is undefined; the colour is already straight.
                std::uint32_t word = *reinterpret_cast<const std::uint32_t*>(
                    cairo_image_surface_get_data(expected.get())
                    + static_cast<std::ptrdiff_t>(y)
                        * cairo_image_surface_get_stride(expected.get())
                    + x * 4);
                want = { static_cast<std::uint8_t>((word >> 16) & 0xff),
                    static_cast<std::uint8_t>((word >> 8) & 0xff),
                    static_cast<std::uint8_t>(word & 0xff), 255 };
            }
            gfx::Pixel got = actual.pixel(x, y);
            if (close(got, want, tolerance.channel)) {
                auto faded = [](std::uint8_t c) { return static_cast<std::uint8_t>(191 + c / 4); };
                setPixel(diff.get(), x, y, { faded(got.r), faded(got.g), faded(got.b), 255 });
                continue;
            }
            ++differing;
            worst = std::max({ worst, std::abs(got.r - want.r), std::abs(got.g - want.g),
                std::abs(got.b - want.b), std::abs(got.a - want.a) });
            setPixel(diff.get(), x, y, { 255, 0, 0, 255 });
        }
    }
    double share = width * height > 0 ? static_cast<double>(differing) / (width * height) : 0;
    if (share <= tolerance.differingShare)
        return ::testing::AssertionSuccess();

    cairo_surface_mark_dirty(diff.get());
    actual.writePng(actualPath);
    cairo_surface_write_to_png(diff.get(), diffPath.c_str());
    return ::testing::AssertionFailure()
        << differing << " of " << width * height << " pixels differ from " << golden
        << " (worst channel difference " << worst << "); actual: " << actualPath
        << ", difference: " << diffPath;
}

} // namespace testsupport
