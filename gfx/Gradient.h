#pragma once

#include "gfx/Color.h"

#include <vector>

namespace gfx {

// Colours at locations 0..1 along a gradient, interpolated in device RGB.
struct Gradient {
    struct Stop {
        Color color;
        double location { 0 };
    };
    std::vector<Stop> stops;
};

// What a linear gradient paints beyond its two ends; None paints only the band between them.
enum class GradientDrawingOptions : unsigned {
    None = 0,
    DrawsBeforeStart = 1 << 0,
    DrawsAfterEnd = 1 << 1,
};

constexpr GradientDrawingOptions operator|(GradientDrawingOptions a, GradientDrawingOptions b)
{
    return static_cast<GradientDrawingOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

constexpr bool hasOption(GradientDrawingOptions set, GradientDrawingOptions option)
{
    return (static_cast<unsigned>(set) & static_cast<unsigned>(option)) != 0;
}

} // namespace gfx
