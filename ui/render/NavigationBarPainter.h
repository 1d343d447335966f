#pragma once

// A navigation bar: a blue-grey gradient (black in the black styles, see-through in the
// translucent one) with a light line along its top and a dark one along its bottom, and the
// top item's title in white bold with a soft shadow, centred over the bar where the buttons
// leave room (else between them, cut with an ellipsis).

#include "ui/render/Painter.h"

namespace ui::render {

class NavigationBarPainter : public Painter {
public:
    void paint(gfx::Context&, View&, gfx::Rect bounds) const override;
};

} // namespace ui::render
