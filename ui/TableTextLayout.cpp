#include "ui/TableTextLayout.h"

#include "gfx/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A header's title ends this far above the first row; a footer's starts this far below the last.
constexpr double headerTitleBottomMargin = 8;
constexpr double footerTitleTopMargin = 6;
constexpr double confirmationMinimumWidth = 64;
constexpr double confirmationTitlePadding = 10;

double wrappedHeight(std::string_view title, const gfx::Font& font, double width)
{
    if (title.empty() || width <= 0)
        return 0;
    gfx::TextLayout::Options options;
    options.width = width;
    options.lineBreak = gfx::LineBreakMode::WordWrap;
    return gfx::TextLayout::measure(title, font, options).height;
}

double titleWidth(double tableWidth)
{
    return tableWidth - 2 * TableTextLayout::groupedTitleInset;
}

// The standard height holds one line; a title that wraps grows the area by its further lines.
double heightFor(std::string_view title, const gfx::Font& font, double tableWidth, double standard)
{
    double oneLine = std::ceil(font.lineHeight());
    double text = wrappedHeight(title, font, titleWidth(tableWidth));
    return standard + std::max(0.0, text - oneLine);
}

} // namespace

double TableTextLayout::groupedHeaderHeightFor(std::string_view title, double tableWidth)
{
    return heightFor(title, groupedHeaderFont(), tableWidth, groupedHeaderHeight);
}

double TableTextLayout::groupedFooterHeightFor(std::string_view title, double tableWidth)
{
    return heightFor(title, groupedFooterFont(), tableWidth, groupedFooterHeight);
}

gfx::Rect TableTextLayout::groupedHeaderTextBox(std::string_view title, gfx::Rect area)
{
    double width = titleWidth(area.width());
    double height = wrappedHeight(title, groupedHeaderFont(), width);
    return { area.minX() + groupedTitleInset, area.maxY() - headerTitleBottomMargin - height, width,
        height };
}

gfx::Rect TableTextLayout::groupedFooterTextBox(gfx::Rect area)
{
    return { area.minX() + groupedTitleInset, area.minY() + footerTitleTopMargin,
        titleWidth(area.width()), std::max(0.0, area.height() - footerTitleTopMargin) };
}

double TableTextLayout::deleteConfirmationWidth(std::string_view title)
{
    gfx::TextLayout::Options options;
    options.singleLine = true;
    double text = gfx::TextLayout::measure(title, deleteConfirmationFont(), options).width;
    return std::max(confirmationMinimumWidth, text + 2 * confirmationTitlePadding);
}

} // namespace ui
