#include "ui/render/TableCellPainter.h"

#include "ui/TableTextLayout.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/render/Palette.h"
#include "ui/render/Shapes.h"
#include "ui/render/TextDrawing.h"

#include <cmath>
#include <optional>

namespace ui::render {

namespace {

constexpr double groupRadius = 10;
constexpr double accessoryWidth = 20;
constexpr double accessoryMargin = 10;
constexpr gfx::Color groupEdge { 0.67, 0.67, 0.67, 1 };
constexpr gfx::Color accessoryGrey { 0.50, 0.50, 0.50, 1 };
constexpr gfx::Color checkBlue { 0.20, 0.31, 0.52, 1 };

// Where the row stands: its table and position, when it is in one.
struct Place {
    std::shared_ptr<TableView> table;
    std::optional<IndexPath> path;
    bool grouped { false };
    bool first { true };
    bool last { true };
};

Place placeOf(const TableViewCell& cell)
{
    Place place;
    place.table = std::dynamic_pointer_cast<TableView>(cell.superview());
    if (!place.table)
        return place;
    place.path = place.table->indexPathForCell(cell);
    place.grouped = place.table->style() == TableViewStyle::Grouped;
    if (place.path) {
        place.first = place.path->row == 0;
        place.last = place.path->row == place.table->numberOfRowsInSection(place.path->section) - 1;
    }
    return place;
}

bool showsSelection(const TableViewCell& cell)
{
    return (cell.isSelected() || cell.isHighlighted())
        && cell.selectionStyle() != TableViewCellSelectionStyle::None;
}

void fillSelection(gfx::Context& context, const TableViewCell& cell, const gfx::Rect& extent)
{
    if (cell.selectionStyle() == TableViewCellSelectionStyle::Gray)
        Shapes::fillVertical(context, extent, { gfx::Color::white(0.75), gfx::Color::white(0.55) });
    else
        Shapes::fillVertical(context, extent, { Palette::selectionTop, Palette::selectionBottom });
}

bool hasSeparator(const Place& place)
{
    return !place.table || place.table->separatorStyle() != TableViewSeparatorStyle::None;
}

void paintGroupedRow(
    gfx::Context& context, TableViewCell& cell, const Place& place, gfx::Rect bounds)
{
    // The row's piece of the group: open at the top or bottom where the group goes on, so
    // only the group's outer edge is stroked.
    gfx::Rect shape = bounds.inset(0.5, 0);
    shape.origin.y = place.first ? bounds.minY() + 0.5 : bounds.minY() - groupRadius;
    double bottom = place.last ? bounds.maxY() - 0.5 : bounds.maxY() + groupRadius;
    shape.size.height = bottom - shape.minY();
    Shapes::Corners corners { place.first ? groupRadius : 0, place.first ? groupRadius : 0,
        place.last ? groupRadius : 0, place.last ? groupRadius : 0 };

    context.beginPath();
    Shapes::addRoundedRect(context, shape, corners);
    if (showsSelection(cell)) {
        fillSelection(context, cell, bounds);
    } else {
        auto scope = context.saveState();
        context.setFillColor(cell.backgroundColor());
        context.fillPath();
    }
    {
        auto scope = context.saveState();
        context.setStrokeColor(groupEdge);
        context.beginPath();
        Shapes::addRoundedRect(context, shape, corners);
        context.strokePath();
    }
    if (!place.last && hasSeparator(place))
        Shapes::hairline(context, { bounds.minX() + 1, bounds.maxY() - 0.5 },
            { bounds.maxX() - 1, bounds.maxY() - 0.5 }, place.table->separatorColor());
}

void paintPlainRow(gfx::Context& context, TableViewCell& cell, const Place& place, gfx::Rect bounds)
{
    if (showsSelection(cell)) {
        context.beginPath();
        context.addRect(bounds);
        fillSelection(context, cell, bounds);
    } else if (!cell.backgroundColor().isClear()) {
        auto scope = context.saveState();
        context.setFillColor(cell.backgroundColor());
        context.fillRect(bounds);
    }
    if (place.table && hasSeparator(place))
        Shapes::hairline(context, { bounds.minX(), bounds.maxY() - 0.5 },
            { bounds.maxX(), bounds.maxY() - 0.5 }, place.table->separatorColor());
}

void paintAccessory(gfx::Context& context, const TableViewCell& cell, gfx::Rect bounds)
{
    gfx::Rect area { bounds.maxX() - accessoryMargin - accessoryWidth, bounds.minY(),
        accessoryWidth, bounds.height() };
    gfx::Point c = area.center();
    bool selected = showsSelection(cell);
    auto scope = context.saveState();
    switch (cell.accessoryType()) {
    case TableViewCellAccessoryType::None:
        return;
    case TableViewCellAccessoryType::DisclosureIndicator:
        context.setStrokeColor(selected ? gfx::Color::white() : accessoryGrey);
        context.setLineWidth(3);
        Shapes::strokeLines(
            context, { { c.x - 3, c.y - 6 }, { c.x + 3, c.y }, { c.x - 3, c.y + 6 } });
        return;
    case TableViewCellAccessoryType::Checkmark:
        context.setStrokeColor(selected ? gfx::Color::white() : checkBlue);
        context.setLineWidth(3);
        Shapes::strokeLines(
            context, { { c.x - 7, c.y }, { c.x - 2, c.y + 6 }, { c.x + 8, c.y - 8 } });
        return;
    case TableViewCellAccessoryType::DetailDisclosureButton: {
        gfx::Rect disc { c.x - 12, c.y - 12, 24, 24 };
        Shapes::paintDetailDisc(context, disc);
        context.setStrokeColor(gfx::Color::white());
        context.setLineWidth(2.5);
        Shapes::strokeLines(
            context, { { c.x - 2, c.y - 5 }, { c.x + 3, c.y }, { c.x - 2, c.y + 5 } });
        return;
    }
    }
}

void paintEditControl(gfx::Context& context, const TableViewCell& cell, gfx::Rect bounds)
{
    // Centred in the column the content leaves it, which is also where a tap works it.
    gfx::Point c { bounds.minX() + TableViewCell::editControlWidth / 2, bounds.midY() };
    gfx::Rect disc { c.x - 11, c.y - 11, 22, 22 };
    bool insert = cell.editingStyle() == TableViewCellEditingStyle::Insert;
    auto scope = context.saveState();
    context.beginPath();
    context.addEllipseInRect(disc.inset(1, 1));
    if (insert)
        Shapes::fillVertical(context, disc,
            { gfx::Color::rgb(0.40, 0.80, 0.35), gfx::Color::rgb(0.15, 0.60, 0.15) });
    else
        Shapes::fillVertical(context, disc,
            { gfx::Color::rgb(0.95, 0.35, 0.35), gfx::Color::rgb(0.80, 0.05, 0.05) });
    context.setStrokeColor(gfx::Color::white());
    context.setLineWidth(2);
    context.strokeEllipseInRect(disc.inset(1, 1));
    // The bar of the delete control stands upright while the confirmation is shown.
    context.setFillColor(gfx::Color::white());
    if (insert || !cell.showingDeleteConfirmation())
        context.fillRect({ c.x - 6, c.y - 1.5, 12, 3 });
    if (insert || cell.showingDeleteConfirmation())
        context.fillRect({ c.x - 1.5, c.y - 6, 3, 12 });
}

void paintReorderGrip(gfx::Context& context, gfx::Rect bounds)
{
    double x = bounds.maxX() - TableViewCell::reorderControlWidth + 7;
    for (int line = -1; line <= 1; ++line) {
        double y = std::round(bounds.midY()) + line * 5 - 0.5;
        Shapes::hairline(context, { x, y }, { x + 18, y }, gfx::Color::white(0.6));
        Shapes::hairline(context, { x, y + 1 }, { x + 18, y + 1 }, gfx::Color::white(0.6));
    }
}

} // namespace

void TableCellPainter::paintBackground(gfx::Context& context, View& view, gfx::Rect bounds) const
{
    auto& cell = static_cast<TableViewCell&>(view);
    Place place = placeOf(cell);
    if (place.grouped)
        paintGroupedRow(context, cell, place, bounds);
    else
        paintPlainRow(context, cell, place, bounds);
}

void TableCellPainter::paint(gfx::Context& context, View& view, gfx::Rect bounds) const
{
    auto& cell = static_cast<TableViewCell&>(view);
    if (!cell.isEditing() && !cell.accessoryView())
        paintAccessory(context, cell, bounds);
}

void TableCellPainter::paintOver(gfx::Context& context, View& view, gfx::Rect bounds) const
{
    auto& cell = static_cast<TableViewCell&>(view);
    // The editing controls lie over the row's subviews, as the phone adds them above the
    // content: a cell whose content covers the whole row (one drawn as one picture) still
    // shows them.
    if (cell.isEditing()) {
        if (cell.editingStyle() != TableViewCellEditingStyle::None)
            paintEditControl(context, cell, bounds);
        if (cell.showsReorderControl())
            paintReorderGrip(context, bounds);
    }
    if (!cell.showingDeleteConfirmation())
        return;
    Place place = placeOf(cell);
    gfx::Rect button;
    if (place.table && place.path) {
        button = place.table->rectForDeleteConfirmation(*place.path);
        gfx::Rect frame = cell.frame();
        button = button.offset(bounds.minX() - frame.minX(), bounds.minY() - frame.minY());
    }
    if (button.isEmpty())
        return;
    gfx::Rect shape = button.inset(0.5, 0.5);
    context.beginPath();
    Shapes::addRoundedRect(context, shape, Shapes::Corners::all(6));
    Shapes::fillVerticalStops(context, shape,
        { { 0, gfx::Color::rgb(0.93, 0.45, 0.45) }, { 0.5, gfx::Color::rgb(0.85, 0.15, 0.15) },
            { 0.51, gfx::Color::rgb(0.78, 0.05, 0.05) },
            { 1, gfx::Color::rgb(0.72, 0.02, 0.02) } });
    {
        auto scope = context.saveState();
        context.setStrokeColor(gfx::Color::rgb(0.45, 0.0, 0.0));
        context.beginPath();
        Shapes::addRoundedRect(context, shape, Shapes::Corners::all(6));
        context.strokePath();
    }
    TextDrawing::Style style;
    style.font = TableTextLayout::deleteConfirmationFont();
    style.color = gfx::Color::white();
    style.shadowColor = Palette::engravedDark;
    TextDrawing::drawLine(context, cell.deleteConfirmationTitle(), button.inset(4, 0), style);
}

} // namespace ui::render
