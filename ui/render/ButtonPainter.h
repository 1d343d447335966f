#pragma once

// A button outside bars and panels: a rounded-rectangle button is white with a grey edge
// (blue while pressed); a custom button shows only its image and title; the small kinds
// (detail disclosure, info, add contact) show their round mark. The image and title sit
// side by side in the middle; a disabled button's are faded; a button that shows touches
// glows while pressed.

#include "ui/render/Painter.h"

namespace ui::render {

class ButtonPainter : public Painter {
public:
    void paint(gfx::Context&, View&, gfx::Rect bounds) const override;
};

} // namespace ui::render
