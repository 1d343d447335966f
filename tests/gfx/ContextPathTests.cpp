#include "PixelSupport.h"
#include "gfx/Context.h"
#include "gfx/Surface.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace gfx;
using gfxtest::opaqueBlack;
using gfxtest::pixelNear;
using gfxtest::transparent;

struct ArcCase {
    const char* name;
    bool startPath;
    Point corner;
    Point end;
    double radius;
    Point expectedCurrent;
};

class AddArcToPoint : public testing::TestWithParam<ArcCase> { };

// The arc ends where the circle touches the second line; degenerate cases end at the corner.
TEST_P(AddArcToPoint, EndsOnTheSecondTangentPoint)
{
    const auto& c = GetParam();
    Surface surface({ 1, 1 });
    auto context = surface.context();
    if (c.startPath)
        context.moveTo(0, 0);
    context.addArcToPoint(c.corner.x, c.corner.y, c.end.x, c.end.y, c.radius);
    auto current = context.currentPoint();
    ASSERT_TRUE(current.has_value());
    EXPECT_NEAR(current->x, c.expectedCurrent.x, 1e-3);
    EXPECT_NEAR(current->y, c.expectedCurrent.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddArcToPoint,
    testing::Values(ArcCase { "RightAngleClockwise", true, { 10, 0 }, { 10, 10 }, 4, { 10, 4 } },
        ArcCase { "RightAngleCounterClockwise", true, { 10, 0 }, { 10, -10 }, 4, { 10, -4 } },
        // 45° between the lines: the tangent points lie r / tan(22.5°) from the corner.
        ArcCase { "Acute", true, { 10, 0 }, { 0, 10 }, 4, { 10 - 6.8284, 6.8284 } },
        ArcCase { "Obtuse", true, { 10, 0 }, { 20, 10 }, 4, { 11.1716, 1.1716 } },
        ArcCase { "CollinearOnwards", true, { 10, 0 }, { 20, 0 }, 4, { 10, 0 } },
        ArcCase { "CollinearBack", true, { 10, 0 }, { 5, 0 }, 4, { 10, 0 } },
        ArcCase { "ZeroRadius", true, { 10, 0 }, { 10, 10 }, 0, { 10, 0 } },
        ArcCase { "CornerOnCurrentPoint", true, { 0, 0 }, { 10, 10 }, 4, { 0, 0 } },
        ArcCase { "NoCurrentPoint", false, { 10, 0 }, { 10, 10 }, 4, { 10, 0 } }),
    [](const auto& info) { return std::string(info.param.name); });

struct CornerPixel {
    double radius;
    int x, y;
    enum { Outside, Inside, Edge } coverage;
};

class RoundedRect : public testing::TestWithParam<CornerPixel> { };

// A 40 × 40 rounded rectangle filled black: corner pixels fall outside the arc of radius r
// centred r in from both edges, pixels inside that circle and along the edges are covered.
TEST_P(RoundedRect, CoversTheCornerArcOnly)
{
    const auto& c = GetParam();
    Surface surface({ 40, 40 });
    auto context = surface.context();
    context.addRoundedRect({ 0, 0, 40, 40 }, c.radius);
    context.fillPath();
    // The four corners are mirror images of each other.
    for (auto [x, y] :
        { std::pair { c.x, c.y }, { 39 - c.x, c.y }, { c.x, 39 - c.y }, { 39 - c.x, 39 - c.y } }) {
        auto pixel = surface.pixel(x, y);
        SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
        if (c.coverage == CornerPixel::Outside)
            EXPECT_TRUE(pixelNear(pixel, transparent, 0));
        else if (c.coverage == CornerPixel::Inside)
            EXPECT_TRUE(pixelNear(pixel, opaqueBlack, 0));
        else
            EXPECT_TRUE(pixel.a > 20 && pixel.a < 235) << int(pixel.a);
    }
}

INSTANTIATE_TEST_SUITE_P(Pixels, RoundedRect,
    testing::Values(CornerPixel { 10, 0, 0, CornerPixel::Outside },
        CornerPixel { 10, 1, 1, CornerPixel::Outside }, // (2, 2) is 11.3 from the centre (10, 10)
        CornerPixel { 10, 2, 3, CornerPixel::Edge }, // the arc crosses x = 2.5 at y = 3.39
        CornerPixel { 10, 3, 2, CornerPixel::Edge },
        CornerPixel { 10, 3, 3, CornerPixel::Inside }, // (3, 3) is 9.9 from the centre
        CornerPixel { 10, 10, 0, CornerPixel::Inside }, // where the arc meets the top edge
        CornerPixel { 10, 0, 10, CornerPixel::Inside },
        CornerPixel { 10, 3, 0, CornerPixel::Outside },
        CornerPixel { 0, 0, 0, CornerPixel::Inside }), // no radius: square corners
    [](const auto& info) {
        const auto& c = info.param;
        return "Radius" + std::to_string(int(c.radius)) + "At" + std::to_string(c.x) + "_"
            + std::to_string(c.y);
    });

TEST(RoundedRect, FillAndStrokeWithAlphaLikeAPromptPanel)
{
    // Black panel with a light border, both at the drawing alpha 0.8.
    Surface surface({ 60, 40 });
    auto context = surface.context();
    context.setLineWidth(2);
    context.setAlpha(0.8);
    context.setStrokeColor(Color::hsb(0.625, 0, 0.8, 0.8));
    context.setFillColor(Color::black());
    context.addRoundedRect({ 2, 2, 56, 36 }, 8);
    context.drawPath(PathDrawingMode::FillStroke);
    EXPECT_TRUE(context.isPathEmpty());

    EXPECT_TRUE(pixelNear(surface.pixel(30, 20), { 0, 0, 0, 204 }));
    // On the top edge the stroke (grey 204 at alpha 0.64) lies over the fill's inner half.
    auto border = surface.pixel(30, 1);
    EXPECT_TRUE(pixelNear(border, { 204, 204, 204, 163 }));
    auto innerBorder = surface.pixel(30, 2);
    EXPECT_GT(innerBorder.a, 204);
    EXPECT_GT(innerBorder.r, 100);
    EXPECT_TRUE(pixelNear(surface.pixel(1, 1), transparent, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(59, 20), transparent, 0));
}

TEST(Context, ClipLimitsDrawingUntilTheStateIsRestored)
{
    Surface surface({ 40, 40 });
    auto context = surface.context();
    {
        auto saved = context.saveState();
        context.addEllipseInRect({ 0, 0, 40, 40 });
        context.clip();
        EXPECT_TRUE(context.isPathEmpty());
        context.setFillColor(Color::red());
        context.fillRect({ 0, 0, 40, 40 });
        EXPECT_TRUE(pixelNear(surface.pixel(20, 20), { 255, 0, 0, 255 }, 0));
        EXPECT_TRUE(pixelNear(surface.pixel(2, 2), transparent, 0)); // outside the circle
        EXPECT_TRUE(pixelNear(surface.pixel(20, 1), { 255, 0, 0, 255 }, 0));
    }
    // Restored: black fill and no clip.
    context.fillRect({ 0, 0, 40, 40 });
    EXPECT_TRUE(pixelNear(surface.pixel(2, 2), opaqueBlack, 0));
    context.clearRect({ 0, 0, 40, 40 });

    context.clipToRect({ 30, 30, 10, 10 });
    context.fillRect({ 20, 20, 20, 20 });
    EXPECT_TRUE(pixelNear(surface.pixel(25, 25), transparent, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(35, 35), opaqueBlack, 0));
    auto box = context.clipBoundingBox();
    EXPECT_EQ(box, (Rect { 30, 30, 10, 10 }));
}

TEST(Context, StateScopeRestoresColoursAlphaLineWidthAndTransform)
{
    Surface surface({ 30, 10 });
    auto context = surface.context();
    {
        auto saved = context.saveState();
        context.setFillColor(Color::red());
        context.setStrokeColor(Color::red());
        context.setAlpha(0.5);
        context.setLineWidth(6);
        context.translate(100, 100);
    }
    context.fillRect({ 0, 0, 10, 10 });
    context.strokeRect({ 20.5, 0.5, 9, 9 });
    EXPECT_TRUE(pixelNear(surface.pixel(5, 5), opaqueBlack, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(20, 5), opaqueBlack, 0)); // the 1-point line
    EXPECT_TRUE(pixelNear(surface.pixel(22, 5), transparent, 0)); // not 6 points wide
}

TEST(Context, RectangleOperationsLeaveTheCurrentPathAlone)
{
    Surface surface({ 40, 10 });
    auto context = surface.context();
    context.addRect({ 0, 0, 10, 10 });
    context.clearRect({ 30, 0, 10, 10 });
    context.fillRect({ 20, 0, 5, 10 });
    context.clipToRect({ 0, 0, 40, 10 });
    context.setFillColor(Color::blue());
    context.fillPath();
    EXPECT_TRUE(pixelNear(surface.pixel(5, 5), { 0, 0, 255, 255 }, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(22, 5), opaqueBlack, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(15, 5), transparent, 0));
}

TEST(Context, ClearRectMakesPixelsTransparentWithinTheClip)
{
    Surface surface({ 20, 10 });
    auto context = surface.context();
    context.fillRect({ 0, 0, 20, 10 });
    context.clipToRect({ 0, 0, 10, 10 });
    context.clearRect({ 0, 0, 20, 10 });
    EXPECT_TRUE(pixelNear(surface.pixel(5, 5), transparent, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(15, 5), opaqueBlack, 0));
}

TEST(Context, AntialiasingOffGivesHardEdges)
{
    Surface surface({ 20, 20 });
    auto context = surface.context();
    context.setShouldAntialias(false);
    context.fillEllipseInRect({ 0, 0, 20, 20 });
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            ASSERT_TRUE(surface.pixel(x, y).a == 0 || surface.pixel(x, y).a == 255)
                << x << ", " << y;
}

TEST(Context, ZeroScaleHidesLaterDrawing)
{
    Surface surface({ 10, 10 });
    auto context = surface.context();
    {
        auto saved = context.saveState();
        context.scale(0, 1);
        context.fillRect({ 0, 0, 10, 10 });
    }
    EXPECT_TRUE(pixelNear(surface.pixel(5, 5), transparent, 0));
    context.fillRect({ 0, 0, 10, 10 });
    EXPECT_TRUE(pixelNear(surface.pixel(5, 5), opaqueBlack, 0));
}

TEST(Context, DrawsInPointsOnADoubleDensitySurface)
{
    Surface surface({ 10, 10 }, 2);
    EXPECT_EQ(surface.pixelWidth(), 20);
    auto context = surface.context();
    context.fillRect({ 5, 5, 5, 5 });
    EXPECT_TRUE(pixelNear(surface.pixel(9, 9), transparent, 0));
    EXPECT_TRUE(pixelNear(surface.pixel(10, 10), opaqueBlack, 0));
    EXPECT_TRUE(pixelNear(surface.pixelAt({ 5.2, 5.2 }), opaqueBlack, 0));
}

TEST(Context, ShadowIsOffsetInBaseSpaceAndSoftenedByBlur)
{
    for (double scale : { 1.0, 2.0 }) {
        SCOPED_TRACE(scale);
        Surface surface({ 40, 40 }, scale);
        auto context = surface.context();
        context.translate(5, 5);
        context.scale(2, 2); // the offset ignores the user transform
        context.setShadow({ 4, 4 }, 0, Color::black());
        context.setFillColor(Color::white(1));
        context.fillRect({ 0, 0, 5, 5 });
        EXPECT_TRUE(pixelNear(surface.pixelAt({ 7, 7 }), gfxtest::opaqueWhite, 0));
        EXPECT_TRUE(pixelNear(surface.pixelAt({ 17, 17 }), opaqueBlack, 0)); // shadow only
        EXPECT_TRUE(pixelNear(surface.pixelAt({ 20, 20 }), transparent, 0));

        context.setShadow({ 0, 0 }, 6, Color::black());
        context.fillRect({ 10, 0, 5, 5 }); // points 25..35 × 5..15
        auto blurred = surface.pixelAt({ 36.5, 10 });
        EXPECT_GT(blurred.a, 0);
        EXPECT_LT(blurred.a, 200);
        EXPECT_TRUE(pixelNear(surface.pixelAt({ 30, 10 }), gfxtest::opaqueWhite, 0));
    }
}

} // namespace
