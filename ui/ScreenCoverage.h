#pragma once

// Whether anything of the screen shows around a box drawn over it: the check behind a prompt
// that must hide what it guards. The screen is drawn as the renderer draws it, and every other
// point of a 2-point grid outside the box is looked at; a point counts as shown unless it is
// black (each channel at most 4 of 255).

#include "gfx/Geometry.h"

#include <optional>

namespace ui {

class Application;

class ScreenCoverage {
public:
    struct Shown {
        int points { 0 }; // points outside the box that are not black
        std::optional<gfx::Point> first; // the first of them, row by row from the top left
    };

    static Shown around(Application& application, const gfx::Rect& box);
};

} // namespace ui
