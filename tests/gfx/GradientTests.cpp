#include "PixelSupport.h"
#include "gfx/Context.h"
#include "gfx/Surface.h"

#include <gtest/gtest.h>

namespace {

using namespace gfx;
using gfxtest::opaqueBlue;
using gfxtest::opaqueRed;
using gfxtest::pixelNear;
using gfxtest::transparent;

const Gradient redToBlue { { { Color::red(), 0 }, { Color::blue(), 1 } } };

struct ExtendCase {
    const char* name;
    GradientDrawingOptions options;
    Pixel beforeStart;
    Pixel afterEnd;
};

class LinearGradient : public testing::TestWithParam<ExtendCase> { };

// Red at x = 20 to blue at x = 80 across a 100-point strip.
TEST_P(LinearGradient, PaintsTheBandAndOnlyTheSidesAskedFor)
{
    const auto& c = GetParam();
    Surface surface({ 100, 10 });
    auto context = surface.context();
    context.drawLinearGradient(redToBlue, { 20, 0 }, { 80, 0 }, c.options);

    EXPECT_TRUE(pixelNear(surface.pixel(20, 5), opaqueRed, 4));
    EXPECT_TRUE(pixelNear(surface.pixel(49, 5), { 128, 0, 128, 255 }, 6));
    EXPECT_TRUE(pixelNear(surface.pixel(79, 5), opaqueBlue, 4));
    EXPECT_TRUE(pixelNear(surface.pixel(5, 5), c.beforeStart, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(19, 5), c.beforeStart, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(80, 5), c.afterEnd, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(95, 5), c.afterEnd, 0));
}

INSTANTIATE_TEST_SUITE_P(Options, LinearGradient,
    testing::Values(ExtendCase { "None", GradientDrawingOptions::None, transparent, transparent },
        ExtendCase {
            "BeforeStart", GradientDrawingOptions::DrawsBeforeStart, opaqueRed, transparent },
        ExtendCase { "AfterEnd", GradientDrawingOptions::DrawsAfterEnd, transparent, opaqueBlue },
        ExtendCase { "Both",
            GradientDrawingOptions::DrawsBeforeStart | GradientDrawingOptions::DrawsAfterEnd,
            opaqueRed, opaqueBlue }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinearGradient, BandIsSquareToASlantedGradient)
{
    // From (0, 0) to (10, 10): the band ends on the line x + y = 20.
    Surface surface({ 30, 30 });
    auto context = surface.context();
    context.drawLinearGradient(redToBlue, { 0, 0 }, { 10, 10 });
    // Colours are sampled at pixel centres: (18.5, 0.5) lies 95 % of the way.
    EXPECT_TRUE(pixelNear(surface.pixel(18, 0), { 13, 0, 242, 255 }, 3));
    EXPECT_TRUE(pixelNear(surface.pixel(0, 18), { 13, 0, 242, 255 }, 3));
    EXPECT_TRUE(pixelNear(surface.pixel(21, 0), transparent, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(11, 11), transparent, 0));
}

TEST(LinearGradient, GlossOfAPromptPanelWithinTwoClips)
{
    // A white gloss fading from alpha 0.35 to 0.06 over the top fifth of a 280 × 150 panel,
    // clipped to a rounded rectangle and an ellipse, as the password prompt is drawn.
    double w = 280, h = 150;
    Surface surface({ w, h });
    auto context = surface.context();
    context.addRoundedRect({ 3, 3, w - 6, h - 6 }, 8);
    context.clip();
    context.addEllipseInRect({ -130, -115, 2 * w, w / 2 });
    context.clip();
    const Gradient gloss { { { Color::white(1, 0.35), 0 }, { Color::white(1, 0.06), 1 } } };
    context.drawLinearGradient(gloss, { 0, 0 }, { 0, h / 5 });

    // Alpha 0.35 − 0.29 × (y + 0.5) / 30 at the pixel centres.
    EXPECT_TRUE(pixelNear(surface.pixel(140, 3), { 255, 255, 255, 81 }, 2));
    EXPECT_TRUE(pixelNear(surface.pixel(140, 15), { 255, 255, 255, 51 }, 2));
    EXPECT_TRUE(pixelNear(surface.pixel(140, 24), { 255, 255, 255, 29 }, 2));
    // The ellipse ends at y ≈ 25 here, before the band does.
    EXPECT_TRUE(pixelNear(surface.pixel(140, 26), transparent, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(140, 1), transparent, 0)); // outside the rounded clip
    EXPECT_TRUE(pixelNear(surface.pixel(3, 3), transparent, 0)); // rounded corner
    EXPECT_TRUE(pixelNear(surface.pixel(5, 25), transparent, 0)); // below the ellipse's edge
    EXPECT_GT(surface.pixel(5, 10).a, 0);
}

TEST(LinearGradient, DrawingAlphaScalesTheGradient)
{
    Surface surface({ 10, 10 });
    auto context = surface.context();
    context.setAlpha(0.5);
    context.drawLinearGradient(redToBlue, { 0, 0 }, { 10, 0 });
    EXPECT_TRUE(pixelNear(surface.pixel(0, 5), { 242, 0, 13, 128 }, 3));
}

TEST(LinearGradient, DegenerateInputDrawsNothing)
{
    Surface surface({ 10, 10 });
    auto context = surface.context();
    auto all = GradientDrawingOptions::DrawsBeforeStart | GradientDrawingOptions::DrawsAfterEnd;
    context.drawLinearGradient(redToBlue, { 5, 5 }, { 5, 5 }, all);
    context.drawLinearGradient(Gradient {}, { 0, 0 }, { 10, 0 }, all);
    EXPECT_TRUE(gfxtest::inkBox(surface).empty());
}

} // namespace
