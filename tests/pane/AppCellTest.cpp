/*
 * Checks the table cell that draws an application's row, from its redraw flags and computed
 * positions to single pixels and stored pictures. RecordingCell shows which rectangles the content
 * view asks for, while RowSource fills real cells from test rows and application records.
 * AppCellTest's table method ties these together into a laid-out table, which the position, pixel
 * and snapshot tests then inspect or render.
 */
#include "pane/widgets/AppCell.h"

#include "AppTileTest.h"
#include "pane/widgets/ABTableViewCellView.h"
#include "support/Snapshot.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"

namespace panetest {
namespace {

using kestrum::ABTableViewCell;
using kestrum::AppCell;

// A cell that writes down the rectangles it is asked to draw.
class RecordingCell : public ABTableViewCell {
public:
    RecordingCell()
        : ABTableViewCell(ui::TableViewCellStyle::Default, "Recording")
    {
    }
    // Keeps the rectangle and paints nothing, so a test can count the drawing calls as well as
    // compare their areas.
    void drawContentView(gfx::Context&, gfx::Rect rect) override { drawn.push_back(rect); }
    std::vector<gfx::Rect> drawn;
};

// One row of a test table: what the cell shows.
struct Row {
    // The first word also selects the application record behind the row, so it must be a name that
    // app() knows.
    std::string name;
    bool custom { false };
    bool warning { false };
};

class RowSource : public ui::TableViewDataSource {
public:
    // Rows and records are parallel lists: one row index is used for both, so they must have the
    // same length.
    RowSource(std::vector<Row> rows, std::vector<Value> records)
        : m_rows(std::move(rows))
        , m_records(std::move(records))
    {
    }
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override
    {
        return static_cast<int>(m_rows.size());
    }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(
        ui::TableView& table, ui::IndexPath path) override
    {
        // The cast gives null when the table has no cell to reuse, and then a new one is made.
        auto cell = std::dynamic_pointer_cast<AppCell>(
            table.dequeueReusableCellWithIdentifier("LockedAppsCell"));
        if (!cell)
            cell = AppCell::create("LockedAppsCell");
        const Row& row = m_rows[static_cast<std::size_t>(path.row)];
        const Value& record = m_records[static_cast<std::size_t>(path.row)];
        // Every field is set on each pass, including false flags, because a reused cell still
        // carries the values of the row it showed before.
        cell->setAppName(row.name);
        cell->setAppID(record.get("BundleID").description());
        cell->setAppIcon(ui::Image::withContentsOfFile(record.get("IconPath").description()));
        // The rows stand for locked applications, so this flag is fixed and the lock badge belongs
        // to each of them.
        cell->setIsLocked(true);
        cell->setIsCustom(row.custom);
        cell->setIsWarning(row.warning);
        return cell;
    }

private:
    std::vector<Row> m_rows;
    std::vector<Value> m_records;
};

class AppCellTest : public AppTileTest {
protected:
    void SetUp() override
    {
        AppTileTest::SetUp();
        launchSettings();
    }

    // A plain table of the rows, laid out, editing or not.
    std::shared_ptr<ui::TableView> table(const std::vector<Row>& rows, bool editing)
    {
        std::vector<Value> records;
        // The name is cut at the first space: "Maps With A Name Too Long For Its Row" looks up
        // "Maps". Without a space find returns npos, and substr then keeps the whole name.
        for (const auto& row : rows)
            records.push_back(app(row.name.substr(0, row.name.find(' '))));
        // The member keeps the source alive after this method returns. Another call replaces it,
        // so the tests finish with one table before they make the next.
        source = std::make_shared<RowSource>(rows, records);
        // The height is 44 points per row, 132 for three rows, so all rows fit without scrolling
        // and each has a cell to look up.
        auto view = ui::TableView::create({ 0, 0, 320, 44.0 * static_cast<double>(rows.size()) });
        view->setDataSource(source);
        // Editing is switched on before the reload and layout, so the cells are placed in their
        // editing state from the start.
        view->setEditing(editing);
        view->reloadData();
        view->layoutIfNeeded();
        return view;
    }

    // Gives null when the row has no cell or one of another type; the position test dereferences
    // the result directly, so it may ask only for rows that are laid out.
    std::shared_ptr<AppCell> cellAt(ui::TableView& view, int row)
    {
        return std::dynamic_pointer_cast<AppCell>(view.cellForRowAtIndexPath({ 0, row }));
    }

    std::shared_ptr<RowSource> source;
};

TEST_F(AppCellTest, OneContentViewCoversTheCellAndDrawsIt)
{
    auto cell = std::make_shared<RecordingCell>();
    // A cell made with make_shared gets its content view by this explicit call, whereas the cells
    // from AppCell::create have one as soon as they are returned.
    cell->attachContentView();
    auto content = cell->drawingContentView();
    EXPECT_EQ(cell->objectClass().name(), "ABTableViewCell");
    EXPECT_EQ(content->objectClass().name(), "ABTableViewCellView");
    EXPECT_EQ(content->superview(), cell);
    EXPECT_TRUE(content->isOpaque());
    EXPECT_EQ(content->frame(), gfx::Rect());

    cell->setFrame({ 0, 88, 320, 44 });
    // The content is placed in the cell's own coordinates, so the offset of 88 disappears, and 44
    // less one point leaves a height of 43.
    EXPECT_EQ(content->frame(), (gfx::Rect { 0, 0, 320, 43 })) << "the separator's point is left";

    ui::Renderer::renderView(*cell);
    // Comparing the whole list also proves that one rendering draws the content exactly once.
    EXPECT_EQ(cell->drawn, std::vector<gfx::Rect> { (gfx::Rect { 0, 0, 320, 43 }) });

    // Whatever redraws the cell redraws its content.
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "a redraw", [&] { cell->setNeedsDisplay(); } },
        { "highlighting", [&] { cell->setHighlighted(true); } },
        { "selection", [&] { cell->setSelected(true); } },
        { "editing", [&] { cell->setEditing(true); } },
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // The flag is cleared before each change, so a redraw asked for by an earlier one cannot
        // make this check pass. The cell itself is not reset and goes on highlighted, then
        // selected, then editing.
        content->clearNeedsDisplay();
        change();
        EXPECT_TRUE(content->needsDisplay());
    }
}

TEST_F(AppCellTest, SettersStoreAndRedraw)
{
    auto cell = AppCell::create("LockedAppsCell");
    EXPECT_EQ(cell->objectClass().name(), "AppCell");
    EXPECT_TRUE(cell->isKindOfClass("ABTableViewCell"));
    EXPECT_TRUE(cell->isKindOfClass("UITableViewCell"));
    auto icon = ui::Image::withContentsOfFile(app("Camera").get("IconPath").description());
    // The setters are listed by name so that a failure says which one forgot to redraw. For the
    // folder flag, isFolder(true) is the setter and folder() reads the value back.
    const std::pair<const char*, std::function<void()>> setters[] = {
        { "appName", [&] { cell->setAppName("Camera"); } },
        { "appID", [&] { cell->setAppID("com.apple.camera"); } },
        { "appIcon", [&] { cell->setAppIcon(icon); } },
        { "IsLocked", [&] { cell->setIsLocked(true); } },
        { "IsCustom", [&] { cell->setIsCustom(true); } },
        { "IsWarning", [&] { cell->setIsWarning(true); } },
        { "isFolder", [&] { cell->isFolder(true); } },
    };
    for (const auto& [what, setter] : setters) {
        SCOPED_TRACE(what);
        cell->drawingContentView()->clearNeedsDisplay();
        setter();
        EXPECT_TRUE(cell->drawingContentView()->needsDisplay());
    }
    EXPECT_EQ(cell->appName(), "Camera");
    EXPECT_EQ(cell->label(), "Camera") << "the row is found by its name";
    EXPECT_EQ(cell->appID(), "com.apple.camera");
    EXPECT_EQ(cell->appIcon(), icon);
    EXPECT_TRUE(cell->isLocked() && cell->isCustom() && cell->isWarning() && cell->folder());
    // One picture: no view of its own for any field.
    cell->setFrame({ 0, 0, 320, 44 });
    cell->layoutIfNeeded();
    // Counts labels and image views at any depth. It is a std::function because the lambda has to
    // call itself by name. A count of zero means that name, icon and badges are all painted into
    // the single content view.
    std::function<int(const ui::View&)> fieldViews = [&](const ui::View& view) {
        int count = 0;
        for (const auto& subview : view.subviews())
            count += (dynamic_cast<ui::Label*>(subview.get()) != nullptr
                         || dynamic_cast<ui::ImageView*>(subview.get()) != nullptr)
                + fieldViews(*subview);
        return count;
    };
    EXPECT_EQ(fieldViews(*cell), 0);
    // Comparing addresses shows that both calls return the same font object, not two equal ones.
    EXPECT_EQ(&AppCell::nameFont(), &AppCell::nameFont()) << "one font for every row";
    EXPECT_EQ(AppCell::nameFont().size(), 20);
    EXPECT_TRUE(AppCell::nameFont().isBold());
}

TEST_F(AppCellTest, PositionsFollowTheRowsState)
{
    // Holds the positions in the cell's coordinates that depend on the row's state. The widths of
    // the badges are not part of it.
    struct Expected {
        double iconX;
        gfx::Point name;
        double nameWidth;
        gfx::Point custom;
        gfx::Point lock;
    };
    auto check = [](const AppCell& cell, const Expected& expected) {
        auto layout = cell.layout();
        EXPECT_EQ(layout.iconX, expected.iconX);
        EXPECT_EQ(layout.name, expected.name);
        EXPECT_EQ(layout.nameWidth, expected.nameWidth);
        EXPECT_EQ(layout.customBadge, expected.custom);
        EXPECT_EQ(layout.lockBadge, expected.lock);
    };
    const std::vector<Row> rows { { "Camera" }, { "Phone", false, true }, { "Mail" } };

    auto plain = table(rows, false);
    check(*cellAt(*plain, 0), { 5, { 44, 11 }, 179, { 223, 5 }, { 257, 5 } });
    // A warning moves the icon from 5 to 41 and the name from 44 to 75 and makes the name
    // narrower, while both badges stay where they were.
    check(*cellAt(*plain, 1), { 41, { 75, 11 }, 155, { 223, 5 }, { 257, 5 } });

    auto editing = table(rows, true);
    // Tapping the control of the third row opens its delete confirmation, so one table shows
    // editing rows with and without it.
    ASSERT_TRUE(editing->tapEditingControl({ 0, 2 }));
    check(*cellAt(*editing, 0), { 45, { 84, 11 }, 157, { 243, 5 }, { 277, 5 } });
    // While editing, the warning row has the same positions as the plain one: the shift for the
    // warning applies only outside editing.
    check(*cellAt(*editing, 1), { 45, { 84, 11 }, 157, { 243, 5 }, { 277, 5 } });
    // The confirmation takes room on the right: both badges move 62 points left, from 243 to 181
    // and from 277 to 215, and the name shrinks from 157 to 100. The icon and the start of the
    // name do not move.
    check(*cellAt(*editing, 2), { 45, { 84, 11 }, 100, { 181, 5 }, { 215, 5 } });
}

// The row's content covers the whole row, yet an editing row shows its red delete control at
// the left over it; the content leaves it room (the icon moves from x 5 to 45, where a row
// that is not editing has its icon).
TEST_F(AppCellTest, AnEditingRowShowsItsEditControl)
{
    const std::vector<Row> rows { { "Camera" }, { "Mail" } };
    // A pixel counts as red when red is strong and both other channels are weak, which leaves room
    // for shading and smoothing within the disc.
    auto isRed = [](gfx::Pixel pixel) { return pixel.r > 150 && pixel.g < 120 && pixel.b < 120; };
    // Inside the control's disc, above its white bar, in each row.
    const gfx::Point controlPoints[] = { { 16, 14 }, { 16, 58 } };

    // The two sample points lie 44 points apart, one row height, so they hit the same spot of the
    // control in the first and the second row.
    auto editing = table(rows, true);
    auto drawn = ui::Renderer::renderView(*editing);
    for (gfx::Point point : controlPoints)
        EXPECT_TRUE(isRed(drawn.pixelAt(point))) << point.x << ", " << point.y;

    // The same points without editing fall on the icon, which starts at x 5. This rules out that
    // the icon's own colours passed for the control.
    auto plain = table(rows, false);
    auto plainDrawn = ui::Renderer::renderView(*plain);
    for (gfx::Point point : controlPoints)
        EXPECT_FALSE(isRed(plainDrawn.pixelAt(point))) << "the icon, without a control";
}

// Rows as the locked applications page shows them, in each state of the drawing: plain,
// with a custom password, a warning application, a name cut at the tail, a selected row;
// then editing, with a delete confirmation on the last row.
TEST_F(AppCellTest, SnapshotOfTheRowsInEachState)
{
    auto plain = table({ { "Camera" }, { "Photos", true }, { "Phone", false, true },
                           { "Maps With A Name Too Long For Its Row", true }, { "Mail" } },
        false);
    // The last row is selected after the layout, so the picture also holds the selected look
    // beside four unselected rows.
    plain->selectRowAtIndexPath({ 0, 4 });
    EXPECT_TRUE(testsupport::matchesGolden(
        ui::Renderer::renderView(*plain), testsupport::goldenPath("pane", "app-cell-rows")));

    auto editing = table(
        { { "Camera" }, { "Photos", true }, { "Phone", false, true }, { "Messages", true } }, true);
    // The last row also has a custom password, so the stored picture shows both badges pushed left
    // by the confirmation.
    ASSERT_TRUE(editing->tapEditingControl({ 0, 3 }));
    EXPECT_TRUE(testsupport::matchesGolden(ui::Renderer::renderView(*editing),
        testsupport::goldenPath("pane", "app-cell-rows-editing")));
}

} // namespace
} // namespace panetest
