#pragma once

// A label: its text in its font, colour, alignment and line-break mode, centred between
// its top and bottom, on as many lines as it allows, with its shadow. A font that adjusts
// to the width shrinks (down to the minimum size) until one line fits. In a selected or
// highlighted table row the text turns white, as the selection colour asks.

#include "ui/render/Painter.h"

namespace ui::render {

class LabelPainter : public Painter {
public:
    void paint(gfx::Context&, View&, gfx::Rect bounds) const override;
};

} // namespace ui::render
