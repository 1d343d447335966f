#include "ui/render/LabelPainter.h"

#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/render/TextDrawing.h"

#include <algorithm>
#include <cmath>

namespace ui::render {

namespace {

// True when the label sits in a table row that shows its selection colour.
bool inShownSelection(const View& label)
{
    for (auto view = label.superview(); view; view = view->superview()) {
        if (auto* cell = dynamic_cast<TableViewCell*>(view.get()))
            return (cell->isSelected() || cell->isHighlighted())
                && cell->selectionStyle() != TableViewCellSelectionStyle::None;
    }
    return false;
}

gfx::Font fittingFont(const gfx::Context& context, const Label& label, double width)
{
    gfx::Font font = label.font();
    if (!label.adjustsFontSizeToFitWidth() || label.numberOfLines() != 1)
        return font;
    double minimum = std::max(1.0, label.minimumFontSize());
    while (font.size() > minimum && context.measureText(label.text(), font).width > width)
        font = font.withSize(std::max(minimum, font.size() - 1));
    return font;
}

} // namespace

void LabelPainter::paint(gfx::Context& context, View& view, gfx::Rect bounds) const
{
    auto& label = static_cast<Label&>(view);
    if (label.text().empty())
        return;
    TextDrawing::Style style;
    style.font = fittingFont(context, label, bounds.width());
    style.color = inShownSelection(label) ? gfx::Color::white() : label.textColor();
    style.alignment = TextDrawing::alignment(label.textAlignment());
    style.lineBreak = TextDrawing::lineBreak(label.lineBreakMode());
    style.shadowColor = label.shadowColor();
    style.shadowOffset = label.shadowOffset();

    // The text block is as tall as its lines (no more than allowed and than fit), and the
    // block is centred in the label, as the phone places label text.
    double lineHeight = std::ceil(style.font.lineHeight());
    double allowed = bounds.height();
    if (label.numberOfLines() > 0)
        allowed = std::min(allowed, lineHeight * label.numberOfLines());
    allowed = std::max(allowed, lineHeight);
    gfx::Size used = context.measureText(
        label.text(), style.font, { bounds.width(), allowed }, style.lineBreak);
    double top = bounds.minY() + std::round((bounds.height() - used.height) / 2);
    TextDrawing::drawLines(
        context, label.text(), { bounds.minX(), top, bounds.width(), used.height }, style);
}

} // namespace ui::render
