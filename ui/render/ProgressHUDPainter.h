#pragma once

// The progress panel: a dark translucent rounded panel over its whole frame with a white
// spinner near the top (a check mark once done) and its text below in white bold, wrapped
// and centred. What the owner adds to it (labels, bars) is drawn over it.

#include "ui/render/Painter.h"

namespace ui::render {

class ProgressHUDPainter : public Painter {
public:
    void paint(gfx::Context&, View&, gfx::Rect bounds) const override;
};

} // namespace ui::render
