#pragma once

// The one content view of an ABTableViewCell: an opaque view covering the cell whose drawing
// is the cell's drawContentView(), so a whole row is drawn as one picture.

#include "ui/View.h"

namespace kestrum {

class ABTableViewCellView : public ui::View {
public:
    static constexpr const char* className = "ABTableViewCellView";

    explicit ABTableViewCellView(gfx::Rect frame = {});

    // Asks the cell that contains the view to draw the rectangle; nothing outside such a cell.
    void drawRect(gfx::Context& context, gfx::Rect rect) override;
};

} // namespace kestrum
