#pragma once

// A switch: a rounded pill, blue with a white "ON" on its left when on, pale with a grey
// "OFF" on its right when off, and a round knob at the end away from the word. A disabled
// switch is faded.

#include "ui/render/Painter.h"

namespace ui::render {

class SwitchPainter : public Painter {
public:
    void paint(gfx::Context&, View&, gfx::Rect bounds) const override;
};

} // namespace ui::render
