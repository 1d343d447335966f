#include "PixelSupport.h"
#include "gfx/Context.h"
#include "gfx/FontLibrary.h"
#include "gfx/Surface.h"
#include "gfx/TextLayout.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace gfx;

const std::string longText = "Kestrum Pro keeps your applications locked";

TEST(Fonts, SystemFontsResolveToThePinnedStandIn)
{
    EXPECT_TRUE(FontLibrary::shared().isPinned());
    EXPECT_EQ(FontLibrary::shared().resolvedFamily(Font::system(12)), "Liberation Sans");
    EXPECT_EQ(FontLibrary::shared().resolvedFamily(Font::boldSystem(12)), "Liberation Sans");
    // Liberation Sans lines are 1.117 em high (ascent 0.905, descent 0.212).
    EXPECT_NEAR(Font::system(18).lineHeight(), 18 * 1.117, 0.1);
}

TEST(MeasureText, WidthGrowsWithLengthSizeAndWeight)
{
    Surface surface({ 1, 1 });
    auto context = surface.context();
    Font regular = Font::system(18);
    double previous = 0;
    for (const char* text : { "K", "Ke", "Kes", "Kestrum", "Kestrum Pro" }) {
        Size size = context.measureText(text, regular);
        EXPECT_GT(size.width, previous) << text;
        EXPECT_EQ(size.height, std::ceil(regular.lineHeight())) << text;
        previous = size.width;
    }
    EXPECT_GT(context.measureText("Kestrum Pro", Font::boldSystem(18)).width, previous);
    EXPECT_GT(context.measureText("Kestrum Pro", Font::system(20)).width, previous);
    EXPECT_EQ(context.measureText("", regular), (Size { 0, 0 }));
    // A malformed byte is laid out as a replacement character, not dropped.
    EXPECT_GT(
        context.measureText("K\xffK", regular).width, context.measureText("KK", regular).width);
    // Sizes are whole points, rounded up.
    EXPECT_EQ(previous, std::floor(previous));
}

TEST(MeasureText, WrappingAtAWidthAddsLines)
{
    Font font = Font::system(16);
    Surface surface({ 1, 1 });
    auto context = surface.context();
    Size oneLine = context.measureText(longText, font);
    Size wrapped = context.measureText(longText, font, 120);
    EXPECT_LE(wrapped.width, 120);
    EXPECT_GE(wrapped.height, 3 * std::floor(font.lineHeight()));
    // Room for two lines only: the truncating mode keeps two, the second ending in "…".
    Size twoLines = context.measureText(
        longText, font, { 120, 2 * font.lineHeight() }, LineBreakMode::TailTruncation);
    EXPECT_EQ(twoLines.height, std::ceil(2 * font.lineHeight()));
    EXPECT_LT(twoLines.height, wrapped.height);
    // A line break in the text starts a line also with no width limit.
    EXPECT_EQ(context.measureText("a\nb", font, { 500, 500 }, LineBreakMode::Clip).height,
        std::ceil(2 * font.lineHeight()));
    EXPECT_LT(context.measureText("a\nb", font).height, 2 * font.lineHeight());
    EXPECT_GT(oneLine.width, 120);
}

TEST(MeasureText, SameAtEveryScaleAndAsDrawn)
{
    Font font = Font::boldSystem(17);
    Size measured = TextLayout::measure(longText, font, {});
    for (double scale : { 1.0, 2.0 }) {
        Surface surface({ 400, 40 }, scale);
        auto context = surface.context();
        EXPECT_EQ(context.drawTextAtPoint(longText, { 0, 0 }, font), measured) << scale;
    }
}

// A text cut to fit a box of whole lines keeps the same lines, and the same part of them, at
// every scale: a box one line high keeps one line ending in the ellipsis, never a first line
// without it because the second was dropped after the wrap.
TEST(DrawText, CutsTheSameWayAtEveryScale)
{
    struct Case {
        std::string text;
        Font font;
        double width;
        int lines;
        LineBreakMode mode;
    };
    const Case cases[] = {
        { "Launch Hidden Applications", Font::boldSystem(20), 250, 1,
            LineBreakMode::TailTruncation },
        { "Launch Hidden Applications", Font::boldSystem(20), 250, 1,
            LineBreakMode::MiddleTruncation },
        { longText, Font::system(13), 120, 2, LineBreakMode::TailTruncation },
        { longText, Font::system(13), 120, 2, LineBreakMode::WordWrap },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Rect box { 0, 0, c.width, c.lines * std::ceil(c.font.lineHeight()) };
        Size measured = TextLayout::measure(
            c.text, c.font, { .width = box.width(), .height = box.height(), .lineBreak = c.mode });
        EXPECT_EQ(measured.height, std::ceil(c.lines * c.font.lineHeight()));
        if (c.mode != LineBreakMode::WordWrap) {
            EXPECT_GT(measured.width, c.width - 40) << "cut near the edge, with the ellipsis";
        }
        for (double scale : { 1.0, 2.0 }) {
            Surface surface(box.size, scale);
            auto context = surface.context();
            EXPECT_EQ(context.drawText(c.text, box, c.font, TextAlignment::Left, c.mode), measured)
                << scale;
        }
    }
}

struct BreakCase {
    const char* name;
    LineBreakMode mode;
    bool inkNearRightEdge; // something is drawn in the last 10 points of the box
};

class DrawTextInARectangle : public testing::TestWithParam<BreakCase> { };

// A long text in a box 100 wide and one line high: nothing is drawn past the box, and the
// size answered is no wider than the box.
TEST_P(DrawTextInARectangle, StaysInsideItsBox)
{
    const auto& c = GetParam();
    Font font = Font::boldSystem(18);
    Surface surface({ 200, 60 });
    auto context = surface.context();
    Rect box { 10, 10, 100, std::ceil(font.lineHeight()) };
    Size drawn = context.drawText(longText, box, font, TextAlignment::Left, c.mode);
    EXPECT_LE(drawn.width, 100);
    EXPECT_EQ(drawn.height, box.height());
    auto ink = gfxtest::inkBox(surface);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.minX, 10);
    EXPECT_LT(ink.maxX, 110);
    EXPECT_LT(ink.maxY, 10 + box.height() + 1); // no second line
    EXPECT_EQ(!gfxtest::inkBox(surface, 100, 0, 110, 60).empty(), c.inkNearRightEdge);
}

INSTANTIATE_TEST_SUITE_P(Modes, DrawTextInARectangle,
    testing::Values(
        BreakCase { "TailTruncation", LineBreakMode::TailTruncation, true }, // the ellipsis
        BreakCase { "Clip", LineBreakMode::Clip, true }, // glyphs cut at the edge
        BreakCase {
            "WordWrap", LineBreakMode::WordWrap, false }), // "Kestrum Pro" then the rest below
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawText, TruncationShortensTheTextToFit)
{
    Font font = Font::system(16);
    Surface surface({ 1, 1 });
    auto context = surface.context();
    Size natural = context.measureText(longText, font);
    for (auto mode : { LineBreakMode::HeadTruncation, LineBreakMode::MiddleTruncation,
             LineBreakMode::TailTruncation }) {
        Size cut = context.measureText(longText, font, { 150, font.lineHeight() }, mode);
        EXPECT_LE(cut.width, 150);
        EXPECT_GT(cut.width, 100); // cut near the width, not emptied
    }
    // Text that fits is not touched.
    EXPECT_EQ(context.measureText(
                  "Kestrum", font, { 150, font.lineHeight() }, LineBreakMode::TailTruncation),
        context.measureText("Kestrum", font));
    EXPECT_GT(natural.width, 150);
}

struct AlignCase {
    const char* name;
    TextAlignment alignment;
    double share; // of the room left over in the box that lies left of the text
};

class DrawTextAlignment : public testing::TestWithParam<AlignCase> { };

TEST_P(DrawTextAlignment, PlacesTheLineInTheBox)
{
    const auto& c = GetParam();
    Font font = Font::boldSystem(18);
    Surface surface({ 240, 30 });
    auto context = surface.context();
    double width = context.measureText("1264", font).width;
    context.drawText("1264", { 20, 5, 200, 25 }, font, c.alignment);
    double expectedMid = 20 + c.share * (200 - width) + width / 2;
    EXPECT_NEAR(gfxtest::inkBox(surface).midX(), expectedMid, 2.5);
}

INSTANTIATE_TEST_SUITE_P(Alignments, DrawTextAlignment,
    testing::Values(AlignCase { "Left", TextAlignment::Left, 0 },
        AlignCase { "Center", TextAlignment::Center, 0.5 },
        AlignCase { "Right", TextAlignment::Right, 1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawText, UsesTheFillColourAndAlpha)
{
    Surface surface({ 100, 30 });
    auto context = surface.context();
    context.setFillColor(Color::red());
    context.setAlpha(0.5);
    context.drawTextAtPoint("█", { 0, 0 }, Font::system(20)); // a full block: solid ink
    auto ink = gfxtest::inkBox(surface);
    ASSERT_FALSE(ink.empty());
    Pixel middle = surface.pixel((ink.minX + ink.maxX) / 2, (ink.minY + ink.maxY) / 2);
    EXPECT_TRUE(gfxtest::pixelNear(middle, { 255, 0, 0, 128 }, 2));
}

TEST(DrawText, WrapsAMessageOntoLinesThatFit)
{
    Font font = Font::system(16);
    Surface surface({ 140, 200 });
    auto context = surface.context();
    double line = font.lineHeight();
    Size drawn = context.drawText(longText, { 0, 0, 140, 2.5 * line }, font, TextAlignment::Center);
    EXPECT_EQ(drawn.height, std::ceil(2 * line));
    auto ink = gfxtest::inkBox(surface);
    EXPECT_GT(ink.maxY, line); // a second line
    EXPECT_LT(ink.maxY, 2 * line + 1); // but no third
}

TEST(DrawText, SingleLineAtAPointWithinAWidth)
{
    Font font = Font::boldSystem(20);
    Surface surface({ 300, 40 });
    auto context = surface.context();
    Size drawn
        = context.drawTextAtPoint(longText, { 44, 11 }, 155, font, LineBreakMode::TailTruncation);
    EXPECT_LE(drawn.width, 155);
    EXPECT_EQ(drawn.height, std::ceil(font.lineHeight()));
    auto ink = gfxtest::inkBox(surface);
    EXPECT_GE(ink.minX, 44);
    EXPECT_LT(ink.maxX, 44 + 155);
    EXPECT_GE(ink.minY, 11);
}

} // namespace
