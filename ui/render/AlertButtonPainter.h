#pragma once

// A button of an alert: a glossy translucent rounded rectangle with a dark edge and its
// title in white bold with a soft shadow. Of two or more buttons the cancel button is the
// darker one; a pressed button is lighter.

#include "ui/render/Painter.h"

namespace ui::render {

class AlertButtonPainter : public Painter {
public:
    void paint(gfx::Context&, View&, gfx::Rect bounds) const override;
};

} // namespace ui::render
