#pragma once

// A table cell drawn as one picture: instead of a subview per field, one opaque content view
// (ABTableViewCellView) covers the cell, less the bottom point where the separator line runs,
// and its drawing is the cell's drawContentView(). Subclasses draw there; the base draws
// nothing.
//
// Whatever asks the cell to redraw (a new value, highlighting, selection, entering editing or
// showing the delete confirmation) redraws the content view too.
//
// The content view is a view of its own, not the table cell's standard content view
// (ui::TableViewCell::contentView(), which stays empty).

#include "ui/TableViewCell.h"

#include <memory>
#include <string>

namespace kestrum {

class ABTableViewCellView;

class ABTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* className = "ABTableViewCell";

    static std::shared_ptr<ABTableViewCell> create(
        ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
        std::string reuseIdentifier = {});

    // Use create() (or call attachContentView() once a shared_ptr owns the cell): a view takes
    // subviews only then. The cell also attaches it when it is first given a frame or laid out.
    ABTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    // The view all content is drawn into.
    const std::shared_ptr<ABTableViewCellView>& drawingContentView() const { return m_contentView; }
    // Adds the content view to the cell; nothing when it is already there.
    void attachContentView();

    // Draws the row into the rectangle of the content view (its coordinates); empty here.
    virtual void drawContentView(gfx::Context& context, gfx::Rect rect);

    // The content view takes the cell's bounds less one point of height.
    void setFrame(gfx::Rect frame) override;
    void setNeedsDisplay() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ABTableViewCellView> m_contentView;
};

} // namespace kestrum
