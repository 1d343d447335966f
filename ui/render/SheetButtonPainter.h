#pragma once

// A button of an action sheet: a rounded bar, pale with a dark title, red with a white title
// when it is the destructive button, dark grey with a white title when it is the cancel
// button; blue while pressed.

#include "ui/render/Painter.h"

namespace ui::render {

class SheetButtonPainter : public Painter {
public:
    void paint(gfx::Context&, View&, gfx::Rect bounds) const override;
};

} // namespace ui::render
