#pragma once

// Colours more than one standard look uses.

#include "gfx/Color.h"

namespace ui::render {

struct Palette {
    // The blue of a selected row or a pressed button, top to bottom.
    static constexpr gfx::Color selectionTop { 0.02, 0.55, 0.96, 1 };
    static constexpr gfx::Color selectionBottom { 0.00, 0.37, 0.90, 1 };
    // The dark shadow under white text on bars and panels, and the light one under dark
    // text on pale backgrounds.
    static constexpr gfx::Color engravedDark { 0, 0, 0, 0.5 };
    static constexpr gfx::Color engravedLight { 1, 1, 1, 0.8 };
    // The grey-blue of texts on a grouped table's background.
    static constexpr gfx::Color groupedText { 0.30, 0.34, 0.42, 1 };
};

} // namespace ui::render
