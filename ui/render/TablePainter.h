#pragma once

// A table under its rows. A grouped table on the standard background gets its pale
// pinstripes, its section titles in bold grey-blue above the groups and footers in grey-blue
// below them; a plain table draws its section titles on blue-grey bands and carries its
// separator lines on below the last row. The rows draw themselves (TableCellPainter). A side
// index lies over the rows: its titles in small bold grey-blue down the right edge.

#include "ui/render/Painter.h"

namespace ui::render {

class TablePainter : public Painter {
public:
    void paint(gfx::Context&, View&, gfx::Rect bounds) const override;
    void paintOver(gfx::Context&, View&, gfx::Rect bounds) const override;
};

} // namespace ui::render
