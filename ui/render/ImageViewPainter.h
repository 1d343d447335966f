#pragma once

// An image view: its image scaled to fill its bounds.

#include "ui/render/Painter.h"

namespace ui::render {

class ImageViewPainter : public Painter {
public:
    void paint(gfx::Context&, View&, gfx::Rect bounds) const override;
};

} // namespace ui::render
