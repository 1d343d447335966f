#pragma once

// A table row. In a grouped table the row is its part of the white rounded group: the first
// row rounds the group's top corners, the last its bottom ones, and a grey edge runs round
// the group; in a plain table it is a rectangle. Rows other than a group's last end in a
// separator line. A selected or highlighted row is blue (grey in the grey selection style).
// At the right the accessory mark (chevron, check mark, detail button). While editing, over
// the row's subviews, the red delete or green insert control at the left and the reorder grip
// at the right; over everything the red delete confirmation button when it is shown.

#include "ui/render/Painter.h"

namespace ui::render {

class TableCellPainter : public Painter {
public:
    void paintBackground(gfx::Context&, View&, gfx::Rect bounds) const override;
    void paint(gfx::Context&, View&, gfx::Rect bounds) const override;
    void paintOver(gfx::Context&, View&, gfx::Rect bounds) const override;
};

} // namespace ui::render
