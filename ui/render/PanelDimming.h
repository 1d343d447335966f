#pragma once

// The shade laid over the screen under an alert (darkest at the edges, lighter around the
// alert in the middle) and under an action sheet (even).

#include "gfx/Context.h"
#include "gfx/Geometry.h"

namespace ui::render {

class PanelDimming {
public:
    static void paintUnderAlert(gfx::Context&, const gfx::Rect& screen);
    static void paintUnderSheet(gfx::Context&, const gfx::Rect& screen);
};

} // namespace ui::render
