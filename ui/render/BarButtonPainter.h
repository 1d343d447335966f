#pragma once

// A button of a navigation bar: a bordered rounded rectangle a shade darker than the bar
// (blue for a done item), the back button with a pointed left edge, and the item's title
// in white bold with a soft shadow. Pressed buttons are darker; disabled ones faded.

#include "ui/render/Painter.h"

namespace ui::render {

class BarButtonPainter : public Painter {
public:
    void paint(gfx::Context&, View&, gfx::Rect bounds) const override;
};

} // namespace ui::render
