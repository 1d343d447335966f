#include "gfx/Color.h"

#include <gtest/gtest.h>

namespace {

struct HsbCase {
    double h, s, b;
    gfx::Color expected;
};

class ColorHsb : public testing::TestWithParam<HsbCase> { };

TEST_P(ColorHsb, ConvertsToRgb)
{
    auto c = GetParam();
    auto got = gfx::Color::hsb(c.h, c.s, c.b, 0.5);
    EXPECT_NEAR(got.r, c.expected.r, 1e-9);
    EXPECT_NEAR(got.g, c.expected.g, 1e-9);
    EXPECT_NEAR(got.b, c.expected.b, 1e-9);
    EXPECT_DOUBLE_EQ(got.a, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Wheel, ColorHsb,
    testing::Values(HsbCase { 0, 1, 1, { 1, 0, 0, 1 } }, // red
        HsbCase { 1, 1, 1, { 1, 0, 0, 1 } }, // a full turn is red again
        HsbCase { 1.0 / 3, 1, 1, { 0, 1, 0, 1 } }, // green
        HsbCase { 2.0 / 3, 1, 0.5, { 0, 0, 0.5, 1 } }, // dark blue
        HsbCase { 1.0 / 12, 1, 1, { 1, 0.5, 0, 1 } }, // orange, between sectors
        HsbCase { 5.0 / 6, 0.5, 1, { 1, 0.5, 1, 1 } }, // pale magenta
        HsbCase { 0.3, 0, 0.25, { 0.25, 0.25, 0.25, 1 } })); // no saturation is gray

TEST(Color, ComponentsAreClampedToUnitRange)
{
    EXPECT_EQ(gfx::Color::rgb(1.5, -1, 0.25, 2), gfx::Color::rgb(1, 0, 0.25, 1));
    EXPECT_EQ(gfx::Color::white(-0.5, 0.5), gfx::Color::rgb(0, 0, 0, 0.5));
}

} // namespace
