#pragma once

// The standard look of one kind of view. The renderer asks a view's painter for what lies
// behind the view's content, for the look under its subviews, and for what lies over them,
// always in the view's own (bounds) coordinates with drawing clipped to its bounds. Painters
// keep no state: one painter serves every view of its kind.

#include "gfx/Context.h"
#include "gfx/Geometry.h"
#include "ui/View.h"

namespace ui::render {

class Painter {
public:
    virtual ~Painter() = default;

    // What lies behind everything else of the view; the default fills its background colour.
    virtual void paintBackground(gfx::Context& context, View& view, gfx::Rect bounds) const
    {
        if (view.backgroundColor().isClear())
            return;
        context.setFillColor(view.backgroundColor());
        context.fillRect(bounds);
    }

    // The look of the view, under its own drawing and its subviews.
    virtual void paint(gfx::Context&, View&, gfx::Rect) const { }

    // What the look puts over the view's subviews.
    virtual void paintOver(gfx::Context&, View&, gfx::Rect) const { }
};

} // namespace ui::render
