/*
 * Builds a page's application tiles from its records and arranges them in rows. Creation and
 * placement are separate passes: the new tiles are first added as subviews, then the layout walks
 * the scroll view itself, so tiles that were already there are placed again too. On the lock page
 * the tiles start out invisible and fade in once they are in place.
 */
#include "pane/widgets/AppTileGrid.h"

#include "pane/widgets/AppTilePage.h"
#include "pane/widgets/AppsCustomView.h"
#include "pane/widgets/TilePageLoad.h"
#include "ui/Animation.h"
#include "ui/ScrollView.h"

namespace kestrum {

std::vector<std::shared_ptr<AppsCustomView>> AppTileGrid::showMiniAppsInScrollView(
    const foundation::Array& records, ui::ScrollView& scrollView,
    const std::shared_ptr<AppTilePage>& page)
{
    bool lockPage = page && page->tilePageKind() == AppTilePage::Kind::LockApplications;
    std::vector<std::shared_ptr<AppsCustomView>> tiles;
    tiles.reserve(records.size());
    int position = 0;
    // Declared outside the loop so that one load serves every tile; initWithFrame() drops its
    // pointer to it before returning.
    TilePageLoad load;
    for (const auto& record : records) {
        auto tile = AppsCustomView::initWithFrame(
            { 0, 0, AppsCustomView::tileWidth, AppsCustomView::tileHeight }, record, page, &load);
        tile->setTag(++position);
        // Overrides the alpha that initWithFrame() has just set; the fade below derives it again
        // from the hidden flag.
        if (lockPage)
            tile->setAlpha(0);
        scrollView.addSubview(tile);
        tiles.push_back(std::move(tile));
    }

    layoutTiles(scrollView);

    if (lockPage) {
        ui::Animation::animate(fadeInDuration, [&] {
            for (const auto& tile : tiles)
                tile->setAlpha(tile->getIfAppIsHidden() ? AppsCustomView::hiddenAlpha : 1.0);
        });
    }
    return tiles;
}

void AppTileGrid::layoutTiles(ui::ScrollView& scrollView)
{
    int column = 0;
    double y = firstY;
    for (const auto& subview : scrollView.subviews()) {
        if (!dynamic_cast<AppsCustomView*>(subview.get()))
            continue;
        gfx::Rect frame = subview->frame();
        subview->setFrame({ firstX + columnStep * column, y, frame.width(), frame.height() });
        if (++column == columns) {
            column = 0;
            y += frame.height() + rowGap;
        }
    }
    // After four tiles column is back at 0 and y has already moved on to 98, so the content ends
    // at 98 + 65 = 163.
    double height = y + (column == 0 ? fullRowTail : partRowTail);
    scrollView.setContentSize({ scrollView.frame().width(), height });
    scrollView.setShowsHorizontalScrollIndicator(false);
    scrollView.setShowsVerticalScrollIndicator(false);
}

} // namespace kestrum
