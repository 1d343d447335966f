/*
 * Checks how AppTileGrid fills a scroll view with application tiles: their places, tags and
 * content size, the fade on the lock page, the cost of a page load and the finished picture. Each
 * test gives showMiniAppsInScrollView a list of records, a scroll view and a recording page, then
 * inspects the returned tiles and the view. The call lays out the tiles already in the view along
 * with the new ones, so tests that loop over cases make a new view for each pass.
 */
#include "pane/widgets/AppTileGrid.h"

#include "AppTileTest.h"
#include "support/Snapshot.h"
#include "ui/Animation.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/ScrollView.h"

namespace panetest {
namespace {

using Kind = AppTilePage::Kind;
using kestrum::AppTileGrid;

class AppTileGridTest : public AppTileTest {
protected:
    // The base fixture is set up first, then Settings is launched, so that it runs before a test
    // writes settings or makes tiles.
    void SetUp() override
    {
        AppTileTest::SetUp();
        launchSettings();
        scrollView = ui::ScrollView::create({ 0, 0, 320, 568 });
    }

    // Names count from 1, App1 to App followed by the count, so the tile at index 0 must show App1
    // and carry tag 1.
    foundation::Array records(int count)
    {
        foundation::Array list;
        for (int index = 0; index < count; ++index)
            list.push_back(app("App" + std::to_string(index + 1)));
        return list;
    }

    std::shared_ptr<ui::ScrollView> scrollView;
};

TEST_F(AppTileGridTest, FourTilesARowAndTheContentReachesPastTheLastRow)
{
    struct Case {
        int count;
        double contentHeight;
    };
    // A full last row ends 65 points below the next row's start, a part row 150 below its own.
    const Case cases[] = { { 0, 75 }, { 1, 160 }, { 4, 163 }, { 5, 248 }, { 7, 248 }, { 8, 251 } };
    // Rows start at 10, 98 and 186, 88 points apart. Five tiles leave a part row at 98, giving 98
    // + 150 = 248; eight fill two rows, giving 186 + 65 = 251. No tiles count as full rows, with
    // the next at 10, giving 75.
    for (const auto& [count, contentHeight] : cases) {
        SCOPED_TRACE(count);
        auto view = ui::ScrollView::create({ 0, 0, 320, 460 });
        auto tiles = AppTileGrid::showMiniAppsInScrollView(
            records(count), *view, makePage(Kind::LaunchHiddenApplications));
        EXPECT_EQ(tiles.size(), static_cast<std::size_t>(count));
        // The outer parentheses keep the macro from splitting its argument at the comma inside the
        // braces.
        EXPECT_EQ(view->contentSize(), (gfx::Size { 320, contentHeight }));
        EXPECT_FALSE(view->showsHorizontalScrollIndicator());
        EXPECT_FALSE(view->showsVerticalScrollIndicator());
    }

    auto tiles = AppTileGrid::showMiniAppsInScrollView(
        records(7), *scrollView, makePage(Kind::HideApplications));
    // Columns are 80 points apart and rows 88. The fifth tile, index 4, wraps to column 0 of the
    // second row: x 10, y 10 + 88 = 98.
    const gfx::Point origins[]
        = { { 10, 10 }, { 90, 10 }, { 170, 10 }, { 250, 10 }, { 10, 98 }, { 90, 98 }, { 170, 98 } };
    ASSERT_EQ(tiles.size(), std::size(origins));
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(tiles[index]->frame(), (gfx::Rect { origins[index], { 60, 80 } }));
        EXPECT_EQ(tiles[index]->tag(), static_cast<int>(index) + 1);
        EXPECT_EQ(tiles[index]->superview(), scrollView);
        EXPECT_EQ(tiles[index]->nameLabel()->text(), "App" + std::to_string(index + 1));
    }
}

// Only tiles take places in the grid, in the order they lie in the scroll view.
TEST_F(AppTileGridTest, LaysOutEveryTileOfTheScrollViewAndNothingElse)
{
    // Added before the tiles, so it is the first subview. A layout that counted every subview
    // would move it to the first place and shift each tile by one.
    auto background = ui::ImageView::create({ 5, 5, 100, 100 });
    scrollView->addSubview(background);
    auto page = makePage(Kind::HideApplications);
    auto first = AppTileGrid::showMiniAppsInScrollView(records(3), *scrollView, page);
    auto second = AppTileGrid::showMiniAppsInScrollView(records(2), *scrollView, page);

    EXPECT_EQ(background->frame(), (gfx::Rect { 5, 5, 100, 100 }));
    // The first call took places 0 to 2, so the second continues with the last place of the first
    // row and then the start of the next. Five tiles in all give the height of 248.
    EXPECT_EQ(second[0]->frame().origin, (gfx::Point { 250, 10 }));
    EXPECT_EQ(second[1]->frame().origin, (gfx::Point { 10, 98 }));
    EXPECT_EQ(second[0]->tag(), 1) << "tags count the tiles of one call";
    EXPECT_EQ(scrollView->contentSize().height, 248);
}

TEST_F(AppTileGridTest, LockPageFadesItsTilesInToTheirHiddenState)
{
    auto notes = app("Notes");
    writeSettings({ { "HiddenApplications", Value::array({ notes }) } });
    const foundation::Array list { app("Camera"), notes };
    struct Case {
        Kind kind;
        bool fades;
        double cameraAlpha;
        double notesAlpha;
    };
    const Case cases[] = {
        { Kind::LockApplications, true, 1, 0.5 },
        { Kind::HideApplications, false, 1, 0.5 },
        { Kind::LaunchHiddenApplications, false, 1, 1 },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.kind));
        // Animations pile up in the application, so those of the previous kind must go before this
        // one's are counted.
        application().clearAnimations();
        auto view = ui::ScrollView::create({ 0, 0, 320, 460 });
        auto tiles = AppTileGrid::showMiniAppsInScrollView(list, *view, makePage(test.kind));
        ASSERT_EQ(tiles.size(), 2u);
        EXPECT_EQ(tiles[0]->alpha(), test.cameraAlpha);
        EXPECT_EQ(tiles[1]->alpha(), test.notesAlpha);
        if (!test.fades) {
            EXPECT_TRUE(application().animations().empty());
            continue;
        }
        // One animation carries the changes of both tiles, so the page fades in as a whole.
        ASSERT_EQ(application().animations().size(), 1u);
        const auto& fade = *application().animations().front();
        EXPECT_EQ(fade.duration(), 0.6);
        ASSERT_EQ(fade.changes().size(), 2u);
        for (std::size_t index = 0; index < 2; ++index) {
            EXPECT_EQ(fade.changes()[index].view.lock(), tiles[index]);
            EXPECT_EQ(fade.changes()[index].fromAlpha, 0) << "made fully transparent first";
            // The fade ends at the tile's own transparency, not at 1: Camera goes from 0 to 1, the
            // hidden Notes from 0 to 0.5.
            EXPECT_EQ(fade.changes()[index].toAlpha, tiles[index]->alpha());
        }
    }
}

// However many tiles a page lays out, it reads the settings once and decodes each badge once;
// the tiles share the pictures. A tile reads for itself again only on its notices.
TEST_F(AppTileGridTest, APageLoadReadsTheSettingsOnceAndDecodesEachBadgeOnce)
{
    using Read = device::FileSystemCallCounter::Kind;
    // Entries for App1 to App20, so that every tile has a lock badge in the pass with 2 tiles as
    // well as in the one with 20.
    foundation::Array locked;
    for (int index = 0; index < 20; ++index)
        locked.push_back(
            lockEntry(app("App" + std::to_string(index + 1)).get("BundleID").description()));
    writeSettings({ { "UniversalPassword", "1234" }, { "Identifiers", locked } });
    std::vector<std::size_t> reads;
    for (int count : { 2, 20 }) {
        auto view = ui::ScrollView::create({ 0, 0, 320, 460 });
        const foundation::Array list = records(count);
        // Reset after the settings are written and the records made, so that the count covers the
        // page load alone.
        fs().calls().reset();
        auto tiles
            = AppTileGrid::showMiniAppsInScrollView(list, *view, makePage(Kind::LockApplications));
        reads.push_back(fs().calls().of(Read::Read));
        ASSERT_EQ(tiles.size(), static_cast<std::size_t>(count));
        for (const auto& tile : tiles) {
            ASSERT_TRUE(tile->lockBadge());
            ASSERT_TRUE(tile->lockBadge()->image());
            EXPECT_EQ(tile->lockBadge()->image(), tiles.front()->lockBadge()->image());
        }
    }
    // The exact number of reads is left open; it must not grow from 2 tiles to 20.
    EXPECT_EQ(reads[0], reads[1]);
}

// The lock page's grid with every badge: plain, locked, locked with a custom password, a
// warning application unlocked and locked, both with a custom password, and a hidden one.
TEST_F(AppTileGridTest, SnapshotOfTheLockPageGridWithEachBadge)
{
    auto notes = app("Notes");
    // The password "77" differs from the main password "1234", which is what brings up the custom
    // badge on Photos and Cydia.
    writeSettings({ { "UniversalPassword", "1234" },
        { "Identifiers",
            Value::array({ lockEntry("com.example.Mail"), lockEntry("com.example.Photos", "77"),
                lockEntry("com.example.Settings"), lockEntry("com.example.Cydia", "77") }) },
        { "HiddenApplications", Value::array({ notes }) } });
    const foundation::Array list { app("Camera"), app("Mail"), app("Photos"), app("Phone"),
        app("Settings"), app("Cydia"), notes };

    // The height of 248 is the content height for seven tiles, a full row of four and a part row
    // of three, so the picture holds the whole grid.
    auto screen = ui::View::create({ 0, 0, 320, 248 });
    screen->setBackgroundColor(gfx::Color::rgb(0.16, 0.24, 0.38));
    auto view = ui::ScrollView::create(screen->bounds());
    view->setBackgroundColor(gfx::Color::clear());
    screen->addSubview(view);
    auto tiles
        = AppTileGrid::showMiniAppsInScrollView(list, *view, makePage(Kind::LockApplications));
    // The lock page's tiles have their final transparency as soon as the call returns, so the
    // picture shows the end of the fade, with Notes half transparent.
    EXPECT_TRUE(testsupport::matchesGolden(
        ui::Renderer::renderView(*screen), testsupport::goldenPath("pane", "tile-grid")));
}

} // namespace
} // namespace panetest
