#pragma once

// An action sheet: its translucent background with a dark line and a light gloss along its
// top edge; the buttons draw themselves (SheetButtonPainter).

#include "ui/render/Painter.h"

namespace ui::render {

class ActionSheetPainter : public Painter {
public:
    void paint(gfx::Context&, View&, gfx::Rect bounds) const override;
};

} // namespace ui::render
