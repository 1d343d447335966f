#pragma once

// The grid of application tiles that the lock, hide and launch hidden applications pages lay
// out in their scroll view (each page's showMiniAppsInScrollView).
//
// Tiles stand four to a row, 80 points apart from x 10, rows 8 points apart from y 10:
//
//     (10, 10) (90, 10) (170, 10) (250, 10)
//     (10, 98) (90, 98) ...
//
// The content is as wide as the scroll view and reaches 65 points below the start of the
// row after the last one when the last row is full, 150 points below the start of the last
// row when it is not (seven tiles: 98 + 150 = 248; eight: 186 + 65 = 251; none: 75).

#include "foundation/Value.h"

#include <memory>
#include <vector>

namespace ui {
class ScrollView;
}

namespace kestrum {

class AppTilePage;
class AppsCustomView;

class AppTileGrid {
public:
    static constexpr int columns = 4;
    static constexpr double firstX = 10;
    static constexpr double firstY = 10;
    static constexpr double columnStep = 80;
    static constexpr double rowGap = 8;
    static constexpr double fullRowTail = 65;
    static constexpr double partRowTail = 150;
    // The lock page fades its tiles in over this time.
    static constexpr double fadeInDuration = 0.6;

    // Makes a tile per record, in order, for the page (tagged with its 1-based position, fully
    // transparent on the lock page), adds it to the scroll view, lays out every tile of the
    // scroll view and, on the lock page, fades the new tiles in to their hidden or full
    // alpha. Answers the new tiles: the lock and hide pages keep them (appButtonsArray) to
    // detach them later. The hide page's "Unhide All" button is the page's own business.
    static std::vector<std::shared_ptr<AppsCustomView>> showMiniAppsInScrollView(
        const foundation::Array& records, ui::ScrollView& scrollView,
        const std::shared_ptr<AppTilePage>& page);

    // Places every tile among the scroll view's subviews, in subview order, keeping its size;
    // sets the content size and switches both scroll indicators off.
    static void layoutTiles(ui::ScrollView& scrollView);
};

} // namespace kestrum
