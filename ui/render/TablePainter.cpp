#include "ui/render/TablePainter.h"

#include "ui/TableTextLayout.h"
#include "ui/TableView.h"
#include "ui/render/Palette.h"
#include "ui/render/Shapes.h"
#include "ui/render/TextDrawing.h"

#include <cmath>
#include <utility>

namespace ui::render {

namespace {

// The background a grouped table is made with; another colour is the owner's and left plain.
constexpr gfx::Color groupedBackground { 0.77, 0.80, 0.84, 1 };
constexpr double stripePeriod = 7;

void paintStripes(gfx::Context& context, gfx::Rect bounds)
{
    auto scope = context.saveState();
    context.setFillColor(gfx::Color::white(1, 0.09));
    double first = std::floor(bounds.minX() / stripePeriod) * stripePeriod;
    for (double x = first; x < bounds.maxX(); x += stripePeriod)
        context.fillRect({ x, bounds.minY(), 3, bounds.height() });
}

// The grouped table's section texts: grey, engraved by a white shadow below.
TextDrawing::Style groupedTextStyle(gfx::Font font)
{
    TextDrawing::Style style;
    style.font = std::move(font);
    style.color = Palette::groupedText;
    style.shadowColor = gfx::Color::white();
    style.shadowOffset = { 0, 1 };
    return style;
}

void paintGroupedTexts(gfx::Context& context, TableView& table, int section)
{
    if (auto title = table.headerTitle(section); title && !table.headerView(section)) {
        TextDrawing::Style style = groupedTextStyle(TableTextLayout::groupedHeaderFont());
        style.alignment = gfx::TextAlignment::Left;
        style.lineBreak = gfx::LineBreakMode::WordWrap;
        TextDrawing::drawLines(context, *title,
            TableTextLayout::groupedHeaderTextBox(*title, table.rectForHeaderInSection(section)),
            style);
    }
    if (auto title = table.footerTitle(section); title && !table.footerView(section)) {
        TextDrawing::Style style = groupedTextStyle(TableTextLayout::groupedFooterFont());
        style.lineBreak = gfx::LineBreakMode::WordWrap;
        TextDrawing::drawLines(context, *title,
            TableTextLayout::groupedFooterTextBox(table.rectForFooterInSection(section)), style);
    }
}

void paintPlainBand(gfx::Context& context, const std::string& title, gfx::Rect area)
{
    context.beginPath();
    context.addRect(area);
    Shapes::fillVertical(
        context, area, { gfx::Color::rgb(0.56, 0.62, 0.69), gfx::Color::rgb(0.71, 0.75, 0.80) });
    Shapes::hairline(context, { area.minX(), area.minY() + 0.5 },
        { area.maxX(), area.minY() + 0.5 }, gfx::Color::rgb(0.44, 0.49, 0.56));
    Shapes::hairline(context, { area.minX(), area.maxY() - 0.5 },
        { area.maxX(), area.maxY() - 0.5 }, gfx::Color::rgb(0.60, 0.65, 0.71));
    TextDrawing::Style style;
    style.font = gfx::Font::boldSystem(18);
    style.color = gfx::Color::white();
    style.alignment = gfx::TextAlignment::Left;
    style.shadowColor = gfx::Color::black().withAlpha(0.4);
    style.shadowOffset = { 0, 1 };
    TextDrawing::drawLine(context, title, area.inset(12, 0), style);
}

void paintPlainTexts(gfx::Context& context, TableView& table, int section)
{
    if (auto title = table.headerTitle(section); title && !table.headerView(section))
        paintPlainBand(context, *title, table.rectForHeaderInSection(section));
    if (auto title = table.footerTitle(section); title && !table.footerView(section))
        paintPlainBand(context, *title, table.rectForFooterInSection(section));
}

// A plain table with room below its rows shows empty rows' separators to the bottom.
void paintEmptyRowLines(gfx::Context& context, TableView& table, gfx::Rect bounds)
{
    if (table.separatorStyle() == TableViewSeparatorStyle::None || table.rowHeight() <= 0)
        return;
    double y = table.contentSize().height + table.rowHeight();
    for (; y <= bounds.maxY(); y += table.rowHeight()) {
        if (y >= bounds.minY())
            Shapes::hairline(context, { bounds.minX(), y - 0.5 }, { bounds.maxX(), y - 0.5 },
                table.separatorColor());
    }
}

} // namespace

void TablePainter::paint(gfx::Context& context, View& view, gfx::Rect bounds) const
{
    auto& table = static_cast<TableView&>(view);
    bool grouped = table.style() == TableViewStyle::Grouped;
    if (grouped && table.backgroundColor() == groupedBackground)
        paintStripes(context, bounds);
    for (int section = 0; section < table.numberOfSections(); ++section) {
        if (!table.rectForSection(section).intersects(bounds))
            continue;
        if (grouped)
            paintGroupedTexts(context, table, section);
        else
            paintPlainTexts(context, table, section);
    }
    if (!grouped)
        paintEmptyRowLines(context, table, bounds);
}

void TablePainter::paintOver(gfx::Context& context, View& view, gfx::Rect) const
{
    auto& table = static_cast<TableView&>(view);
    const auto titles = table.sectionIndexTitles();
    TextDrawing::Style style;
    style.font = gfx::Font::boldSystem(11);
    style.color = gfx::Color::rgb(0.38, 0.43, 0.52);
    for (int index = 0; index < static_cast<int>(titles.size()); ++index)
        TextDrawing::drawLine(context, titles[static_cast<std::size_t>(index)],
            table.rectForSectionIndexTitle(index), style);
}

} // namespace ui::render
