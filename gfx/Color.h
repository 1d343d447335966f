#pragma once

// A colour in device RGB with straight (not premultiplied) alpha, every component 0..1.

namespace gfx {

struct Color {
    double r { 0 };
    double g { 0 };
    double b { 0 };
    double a { 0 };

    // A gray of the given white level (0 black, 1 white).
    static Color white(double level, double alpha = 1.0);
    static Color rgb(double red, double green, double blue, double alpha = 1.0);
    // Hue, saturation and brightness, each 0..1 (a hue of 1 is red again).
    static Color hsb(double hue, double saturation, double brightness, double alpha = 1.0);

    static Color clear() { return {}; }
    static Color black() { return white(0); }
    static Color white() { return white(1); }
    static Color gray() { return white(0.5); }
    static Color lightGray() { return white(2.0 / 3.0); }
    static Color darkGray() { return white(1.0 / 3.0); }
    static Color red() { return rgb(1, 0, 0); }
    static Color green() { return rgb(0, 1, 0); }
    static Color blue() { return rgb(0, 0, 1); }

    bool isClear() const { return a <= 0; }
    Color withAlpha(double alpha) const { return { r, g, b, alpha }; }

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace gfx
