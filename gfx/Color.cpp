#include "gfx/Color.h"

#include <algorithm>
#include <cmath>

namespace gfx {

static double clamp01(double v)
{
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

Color Color::white(double level, double alpha)
{
    double w = clamp01(level);
    return { w, w, w, clamp01(alpha) };
}

Color Color::rgb(double red, double green, double blue, double alpha)
{
    return { clamp01(red), clamp01(green), clamp01(blue), clamp01(alpha) };
}

Color Color::hsb(double hue, double saturation, double brightness, double alpha)
{
    double s = clamp01(saturation);
    double v = clamp01(brightness);
    // Hue wraps around the colour wheel; 1.0 and 0.0 are both red.
    double h = std::isnan(hue) ? 0.0 : hue - std::floor(hue);
    double sector = h * 6.0;
    int i = static_cast<int>(sector) % 6;
    double f = sector - std::floor(sector);
    double p = v * (1 - s);
    double q = v * (1 - s * f);
    double t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return { v, t, p, clamp01(alpha) };
    case 1:
        return { q, v, p, clamp01(alpha) };
    case 2:
        return { p, v, t, clamp01(alpha) };
    case 3:
        return { p, q, v, clamp01(alpha) };
    case 4:
        return { t, p, v, clamp01(alpha) };
    default:
        return { v, p, q, clamp01(alpha) };
    }
}

} // namespace gfx
