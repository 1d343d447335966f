#pragma once

// The texts a table draws itself (a grouped table's section titles and the
// delete confirmation's title): their fonts, the room they take and where
// they go. The table sizes its headers, footers and confirmation button with
// these and the renderer draws the texts with them, so the two always agree.

#include "gfx/Font.h"
#include "gfx/Geometry.h"

#include <string_view>

namespace ui {

class TableTextLayout {
public:
    // A grouped section's header and footer with a one-line title (or a view).
    static constexpr double groupedHeaderHeight = 46;
    static constexpr double groupedFooterHeight = 36;
    // A grouped title keeps this far from each side of the table.
    static constexpr double groupedTitleInset = 19;

    static gfx::Font groupedHeaderFont() { return gfx::Font::boldSystem(17); }
    static gfx::Font groupedFooterFont() { return gfx::Font::system(15); }
    static gfx::Font deleteConfirmationFont() { return gfx::Font::boldSystem(16); }

    // The height a grouped header or footer needs for the title, wrapped at
    // words in a table this wide: the standard height for one line, and each
    // further line on top of it.
    static double groupedHeaderHeightFor(std::string_view title, double tableWidth);
    static double groupedFooterHeightFor(std::string_view title, double tableWidth);
    // Where the wrapped title is drawn in the header's or footer's area: a
    // header's lines end just above the rows, a footer's begin just below them.
    static gfx::Rect groupedHeaderTextBox(std::string_view title, gfx::Rect area);
    static gfx::Rect groupedFooterTextBox(gfx::Rect area);

    // The width of the delete confirmation button showing the title.
    static double deleteConfirmationWidth(std::string_view title);
};

} // namespace ui
