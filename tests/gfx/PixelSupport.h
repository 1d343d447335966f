#pragma once

// Helpers for tests that look at a few decisive pixels of a drawing.

#include "gfx/Surface.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>

namespace gfx {

inline void PrintTo(const Pixel& p, std::ostream* os)
{
    *os << "rgba(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

} // namespace gfx

namespace gfxtest {

inline testing::AssertionResult pixelNear(
    const gfx::Pixel& actual, const gfx::Pixel& expected, int tolerance = 3)
{
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.a, expected.a)
        && (expected.a == 0
            || (close(actual.r, expected.r) && close(actual.g, expected.g)
                && close(actual.b, expected.b))))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
        << "pixel is " << testing::PrintToString(actual) << ", expected "
        << testing::PrintToString(expected) << " ± " << tolerance;
}

constexpr gfx::Pixel transparent {};
constexpr gfx::Pixel opaqueBlack { 0, 0, 0, 255 };
constexpr gfx::Pixel opaqueWhite { 255, 255, 255, 255 };
constexpr gfx::Pixel opaqueRed { 255, 0, 0, 255 };
constexpr gfx::Pixel opaqueGreen { 0, 255, 0, 255 };
constexpr gfx::Pixel opaqueBlue { 0, 0, 255, 255 };

// The device-pixel box of everything drawn (alpha above zero) in a region of the surface.
struct InkBox {
    int minX { 1 << 30 }, minY { 1 << 30 }, maxX { -1 }, maxY { -1 };
    bool empty() const { return maxX < 0; }
    double midX() const { return (minX + maxX + 1) / 2.0; }
};

inline InkBox inkBox(const gfx::Surface& surface, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1)
{
    if (x1 < 0)
        x1 = surface.pixelWidth();
    if (y1 < 0)
        y1 = surface.pixelHeight();
    InkBox box;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (surface.pixel(x, y).a == 0)
                continue;
            box.minX = std::min(box.minX, x);
            box.maxX = std::max(box.maxX, x);
            box.minY = std::min(box.minY, y);
            box.maxY = std::max(box.maxY, y);
        }
    }
    return box;
}

} // namespace gfxtest
