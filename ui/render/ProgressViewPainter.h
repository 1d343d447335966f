#pragma once

// A progress bar: a rounded track nine points high across the middle of the view, filled
// from the left as far as the progress goes (blue in the default style, white in the bar
// style).

#include "ui/render/Painter.h"

namespace ui::render {

class ProgressViewPainter : public Painter {
public:
    void paint(gfx::Context&, View&, gfx::Rect bounds) const override;
};

} // namespace ui::render
