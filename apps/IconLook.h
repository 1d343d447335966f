#pragma once

// How an application's icon looks: the colour of its rounded square and the glyph on it. A
// glyph is the name of a drawn shape ("gear", "lens", ...) or "text:" followed by a few letters.

#include "gfx/Color.h"

#include <string>

namespace apps {

struct IconLook {
    gfx::Color color;
    std::string glyph;
};

} // namespace apps
