#include "PixelSupport.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Surface.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <vector>

namespace {

using namespace gfx;
using gfxtest::opaqueBlue;
using gfxtest::opaqueGreen;
using gfxtest::opaqueRed;
using gfxtest::pixelNear;
using gfxtest::transparent;

class ImageFiles : public testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        folder
            = std::filesystem::temp_directory_path() / ("gfx-images-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A 20 × 20 image in four quadrants: red, green / blue, transparent.
    std::filesystem::path writeQuadrants(const char* name)
    {
        Surface surface({ 20, 20 });
        auto context = surface.context();
        context.setFillColor(Color::red());
        context.fillRect({ 0, 0, 10, 10 });
        context.setFillColor(Color::green());
        context.fillRect({ 10, 0, 10, 10 });
        context.setFillColor(Color::blue());
        context.fillRect({ 0, 10, 10, 10 });
        auto path = folder / name;
        EXPECT_TRUE(surface.writePng(path));
        return path;
    }

    std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }

    std::filesystem::path folder;
};

TEST_F(ImageFiles, PngIsDrawnScaledIntoARectangle)
{
    auto image = Image::loadPng(writeQuadrants("quadrants.png"));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), (Size { 20, 20 }));

    Surface surface({ 60, 60 });
    auto context = surface.context();
    context.drawImage(*image, { 10, 10, 40, 40 }); // twice the size
    EXPECT_TRUE(pixelNear(surface.pixel(12, 12), opaqueRed, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(28, 28), opaqueRed, 2));
    EXPECT_TRUE(pixelNear(surface.pixel(32, 12), opaqueGreen, 2));
    EXPECT_TRUE(pixelNear(surface.pixel(47, 27), opaqueGreen, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(12, 47), opaqueBlue, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(40, 40), transparent, 0));
    // Edges stay solid up to the rectangle and nothing spills past it.
    EXPECT_TRUE(pixelNear(surface.pixel(10, 10), opaqueRed, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(49, 10), opaqueGreen, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(9, 10), transparent, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(50, 10), transparent, 0));

    // Scaled down into a 4 × 4 square, and with the drawing alpha.
    context.setAlpha(0.5);
    context.drawImage(*image, { 0, 52, 4, 4 });
    EXPECT_TRUE(pixelNear(surface.pixel(0, 52), { 255, 0, 0, 128 }, 3));
    EXPECT_TRUE(pixelNear(surface.pixel(3, 52), { 0, 255, 0, 128 }, 3));
}

TEST_F(ImageFiles, NaturalSizeFollowsTheImageScale)
{
    auto path = writeQuadrants("q@2x.png");
    auto image = Image::loadPng(path, 2);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), (Size { 10, 10 }));
    EXPECT_EQ(image->pixelWidth(), 20);

    Surface surface({ 20, 20 }, 2);
    auto context = surface.context();
    context.drawImageAtPoint(*image, { 5, 5 });
    // One image pixel per device pixel: the quadrant edge stays at 10 pixels in.
    EXPECT_TRUE(pixelNear(surface.pixel(19, 10), opaqueRed, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(20, 10), opaqueGreen, 0));
    EXPECT_TRUE(pixelNear(surface.pixelAt({ 15.5, 15.5 }), transparent, 0));
    EXPECT_TRUE(pixelNear(surface.pixelAt({ 16, 10 }), transparent, 0));
}

TEST_F(ImageFiles, UnreadableSourcesGiveNoImage)
{
    auto good = readBytes(writeQuadrants("good.png"));
    std::ofstream(folder / "text.png") << "not a picture";
    std::ofstream(folder / "empty.png");
    std::ofstream(folder / "truncated.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()),
            static_cast<std::streamsize>(good.size() / 2));

    // The empty name is the folder itself.
    for (const char* name : { "missing.png", "text.png", "empty.png", "truncated.png", "" })
        EXPECT_FALSE(Image::loadPng(folder / name).has_value()) << name;

    EXPECT_FALSE(Image::fromPngBytes({}).has_value());
    EXPECT_FALSE(Image::fromPngBytes(std::span(good).first(good.size() / 2)).has_value());
    auto fromBytes = Image::fromPngBytes(good);
    ASSERT_TRUE(fromBytes.has_value());
    EXPECT_EQ(fromBytes->size(), (Size { 20, 20 }));
}

TEST(Image, SnapshotOfASurfaceIsIndependentOfLaterDrawing)
{
    Surface surface({ 4, 4 }, 2);
    auto context = surface.context();
    context.setFillColor(Color::red());
    context.fillRect({ 0, 0, 4, 4 });
    Image snapshot = surface.toImage();
    context.setFillColor(Color::blue());
    context.fillRect({ 0, 0, 4, 4 });
    EXPECT_EQ(snapshot.size(), (Size { 4, 4 }));

    Surface copy({ 4, 4 }, 2);
    auto copyContext = copy.context();
    copyContext.drawImage(snapshot, { 0, 0, 4, 4 });
    EXPECT_TRUE(pixelNear(copy.pixel(3, 3), opaqueRed, 0));
}

// A picture is written whole or not at all: a write that cannot finish leaves what was at the
// path as it was and no temporary file beside it, and says so.
TEST_F(ImageFiles, WritingAPictureReplacesItWholeOrLeavesTheOldOne)
{
    const auto path = writeQuadrants("picture.png");

    Surface red({ 3, 3 });
    auto context = red.context();
    context.setFillColor(Color::red());
    context.fillRect({ 0, 0, 3, 3 });
    ASSERT_TRUE(red.writePng(path));
    EXPECT_EQ(readBytes(path), red.pngBytes());
    auto image = Image::loadPng(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), (Size { 3, 3 }));

    // A folder in the picture's place: the rename cannot go through.
    std::filesystem::create_directories(folder / "taken.png" / "inside");
    EXPECT_FALSE(red.writePng(folder / "taken.png"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.png" / "inside"));
    EXPECT_FALSE(red.writePng(folder / "missing" / "x.png"));

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { "picture.png", "taken.png" }));
}

// The quick encoding is the same picture as the careful one, opaque (written without alpha) or
// not (half-transparent and clear pixels keep their colour and alpha).
TEST(Image, TheQuickPngHoldsTheSamePixels)
{
    for (bool opaque : { true, false }) {
        SCOPED_TRACE(opaque ? "opaque" : "with transparent parts");
        Surface surface({ 30, 20 }, 2);
        auto context = surface.context();
        if (opaque) {
            context.setFillColor(Color::white(1));
            context.fillRect({ 0, 0, 30, 20 });
        }
        context.setFillColor(Color::rgb(0.9, 0.3, 0.1));
        context.fillRect({ 0, 0, 15, 10 });
        context.setFillColor(Color::rgb(0.2, 0.5, 0.8, 0.5));
        context.fillRect({ 5, 5, 20, 10 });
        context.setFillColor(Color::hsb(0.6, 0.7, 0.4, 0.25));
        context.fillRect({ 12.3, 1.7, 9.1, 17.6 }); // edges between pixels: partial alphas

        auto quick = surface.quickPngBytes();
        auto careful = surface.pngBytes();
        ASSERT_TRUE(quick && careful);
        auto quickImage = Image::fromPngBytes(*quick, 2);
        auto carefulImage = Image::fromPngBytes(*careful, 2);
        ASSERT_TRUE(quickImage && carefulImage);
        Surface fromQuick({ 30, 20 }, 2);
        Surface fromCareful({ 30, 20 }, 2);
        fromQuick.context().drawImage(*quickImage, { 0, 0, 30, 20 });
        fromCareful.context().drawImage(*carefulImage, { 0, 0, 30, 20 });
        int differing = 0;
        for (int y = 0; y < surface.pixelHeight(); ++y) {
            for (int x = 0; x < surface.pixelWidth(); ++x)
                differing += fromQuick.pixel(x, y) == fromCareful.pixel(x, y) ? 0 : 1;
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(fromQuick.pixel(1, 1), surface.pixel(1, 1));
    }
}

} // namespace
