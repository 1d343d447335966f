#include "ui/TableView.h"

#include "UiTest.h"
#include "gfx/Surface.h"
#include "gfx/TextLayout.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/ScreenDump.h"
#include "ui/Switch.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using ui::IndexPath;

// A cell that remembers the states it was told to move into.
struct RecordingCell : ui::TableViewCell {
    using ui::TableViewCell::TableViewCell;
    std::vector<unsigned> transitions;
    int reuses = 0;
    void willTransitionToState(unsigned state) override
    {
        transitions.push_back(state);
        ui::TableViewCell::willTransitionToState(state);
    }
    void prepareForReuse() override
    {
        ++reuses;
        ui::TableViewCell::prepareForReuse();
    }
};

// A page with lists of names, one per section, that edits them as a table's
// data source and delegate do.
struct Lists : ui::TableViewDataSource, ui::TableViewDelegate {
    std::vector<std::vector<std::string>> sections;
    std::vector<std::optional<std::string>> headers;
    std::vector<std::optional<std::string>> footers;
    int cellsMade = 0;
    int cellRequests = 0;
    std::vector<std::string> log;
    bool firstSectionFixed = false;
    bool movable = false;
    bool deleteOnCommit = true;
    std::optional<std::string> confirmTitle;
    std::function<IndexPath(IndexPath, IndexPath)> targetRule;
    std::function<std::optional<IndexPath>(IndexPath)> willSelect;
    std::function<int(const std::string&, int)> indexRule;
    std::shared_ptr<ui::View> lastFooter;

    int numberOfSectionsInTableView(ui::TableView&) override
    {
        return static_cast<int>(sections.size());
    }
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override
    {
        return static_cast<int>(sections.at(static_cast<std::size_t>(section)).size());
    }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(
        ui::TableView& table, IndexPath path) override
    {
        ++cellRequests;
        auto cell = table.dequeueReusableCellWithIdentifier("Row");
        if (!cell) {
            cell = std::make_shared<RecordingCell>(ui::TableViewCellStyle::Default, "Row");
            ++cellsMade;
        }
        cell->textLabel()->setText(name(path));
        return cell;
    }
    std::optional<std::string> tableViewTitleForHeaderInSection(
        ui::TableView&, int section) override
    {
        return static_cast<std::size_t>(section) < headers.size()
            ? headers[static_cast<std::size_t>(section)]
            : std::nullopt;
    }
    std::optional<std::string> tableViewTitleForFooterInSection(
        ui::TableView&, int section) override
    {
        return static_cast<std::size_t>(section) < footers.size()
            ? footers[static_cast<std::size_t>(section)]
            : std::nullopt;
    }
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override
    {
        return { "A", "B" };
    }
    int tableViewSectionForSectionIndexTitle(
        ui::TableView& table, const std::string& title, int index) override
    {
        return indexRule
            ? indexRule(title, index)
            : ui::TableViewDataSource::tableViewSectionForSectionIndexTitle(table, title, index);
    }
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, IndexPath path) override
    {
        return !(firstSectionFixed && path.section == 0);
    }
    bool tableViewCanMoveRowAtIndexPath(ui::TableView& table, IndexPath path) override
    {
        return movable && tableViewCanEditRowAtIndexPath(table, path);
    }
    void tableViewCommitEditingStyle(
        ui::TableView& table, ui::TableViewCellEditingStyle, IndexPath path) override
    {
        log.push_back("commit " + name(path));
        if (!deleteOnCommit)
            return;
        auto& rows = sections[static_cast<std::size_t>(path.section)];
        rows.erase(rows.begin() + path.row);
        table.deleteRowsAtIndexPaths({ path }, ui::TableViewRowAnimation::Right);
    }
    void tableViewMoveRowAtIndexPath(ui::TableView&, IndexPath from, IndexPath to) override
    {
        log.push_back("move " + name(from));
        auto& source = sections[static_cast<std::size_t>(from.section)];
        std::string moved = source[static_cast<std::size_t>(from.row)];
        source.erase(source.begin() + from.row);
        auto& target = sections[static_cast<std::size_t>(to.section)];
        target.insert(target.begin() + to.row, moved);
    }

    std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
        ui::TableView&, IndexPath) override
    {
        return confirmTitle;
    }
    IndexPath tableViewTargetIndexPathForMoveFromRowAtIndexPath(
        ui::TableView&, IndexPath from, IndexPath proposed) override
    {
        return targetRule ? targetRule(from, proposed) : proposed;
    }
    std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(
        ui::TableView&, IndexPath path) override
    {
        return willSelect ? willSelect(path) : path;
    }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, IndexPath path) override
    {
        log.push_back("select " + name(path));
    }
    void tableViewDidDeselectRowAtIndexPath(ui::TableView&, IndexPath path) override
    {
        log.push_back("deselect " + name(path));
    }
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView&, int section) override
    {
        if (section + 1 != static_cast<int>(sections.size()))
            return nullptr;
        lastFooter = ui::View::create({ 0, 0, 320, 40 });
        return lastFooter;
    }
    std::optional<double> tableViewHeightForFooterInSection(ui::TableView&, int section) override
    {
        if (section + 1 != static_cast<int>(sections.size()))
            return std::nullopt;
        return 40;
    }

    std::string name(IndexPath path) const
    {
        return sections.at(static_cast<std::size_t>(path.section))
            .at(static_cast<std::size_t>(path.row));
    }
};

class TableViewTest : public uitest::UiTest {
protected:
    // A table filling the screen's page area (320 x 416), on screen.
    std::shared_ptr<ui::TableView> showTable(ui::TableViewStyle style = ui::TableViewStyle::Plain)
    {
        auto table = ui::TableView::create({ 0, 0, 320, 416 }, style);
        table->setDataSource(lists);
        table->setDelegate(lists);
        showScreen()->addSubview(table);
        return table;
    }

    std::vector<std::string> labels(ui::TableView& table, int section)
    {
        std::vector<std::string> result;
        for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
            auto cell = table.cellForRowAtIndexPath({ section, row });
            result.push_back(cell ? cell->label() : "(off screen)");
        }
        return result;
    }

    std::shared_ptr<Lists> lists = std::make_shared<Lists>();
};

TEST_F(TableViewTest, LaysRowsOutByStyle)
{
    struct Case {
        ui::TableViewStyle style;
        gfx::Rect firstRow;
        gfx::Rect thirdRow;
        gfx::Rect lastFooter;
    };
    // Sections {a, b} titled "H" and {c}; the last footer is the delegate's 40-point view.
    const Case cases[] = {
        { ui::TableViewStyle::Plain, { 0, 22, 320, 44 }, { 0, 110, 320, 44 }, { 0, 154, 320, 40 } },
        { ui::TableViewStyle::Grouped, { 10, 46, 300, 44 }, { 10, 154, 300, 44 },
            { 0, 198, 320, 40 } },
    };
    for (const auto& c : cases) {
        lists->sections = { { "a", "b" }, { "c" } };
        lists->headers = { "H" };
        auto table = ui::TableView::create({ 0, 0, 320, 416 }, c.style);
        table->setDataSource(lists);
        table->setDelegate(lists);
        EXPECT_EQ(table->rectForRowAtIndexPath({ 0, 0 }), c.firstRow);
        EXPECT_EQ(table->rectForRowAtIndexPath({ 1, 0 }), c.thirdRow);
        EXPECT_EQ(table->rectForFooterInSection(1), c.lastFooter);
        EXPECT_EQ(table->contentSize().height, c.lastFooter.maxY());
        EXPECT_EQ(lists->lastFooter->frame(), c.lastFooter);
        EXPECT_EQ(lists->lastFooter->superview(), table);
        EXPECT_EQ(table->rectForRowAtIndexPath({ 1, 1 }), gfx::Rect {});
        EXPECT_EQ(table->headerTitle(0), "H");
        EXPECT_EQ(table->sectionIndexTitles(), (std::vector<std::string> { "A", "B" }));
    }
}

TEST_F(TableViewTest, OnlyVisibleRowsHaveCellsWhichAreReused)
{
    for (int row = 0; row < 20; ++row)
        lists->sections.resize(1), lists->sections[0].push_back("Row " + std::to_string(row));
    auto table = ui::TableView::create({ 0, 0, 320, 200 });
    table->setDataSource(lists);
    table->setDelegate(lists);

    // Rows 0 to 4 meet the first 200 points (row 4 starts at 176).
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 5u);
    EXPECT_EQ(lists->cellsMade, 5);
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 10 }), nullptr);
    table->selectRowAtIndexPath({ 0, 0 });
    auto firstCell
        = std::static_pointer_cast<RecordingCell>(table->cellForRowAtIndexPath({ 0, 0 }));
    EXPECT_TRUE(firstCell->isSelected());

    table->setContentOffset({ 0, 440 }); // row 10 at the top
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 0 }), nullptr);
    ASSERT_TRUE(table->cellForRowAtIndexPath({ 0, 10 }));
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 10 })->label(), "Row 10");
    EXPECT_EQ(lists->cellsMade, 5) << "the cells that scrolled off were handed out again";
    EXPECT_EQ(lists->cellRequests, 10);
    EXPECT_GE(firstCell->reuses, 1);
    EXPECT_FALSE(firstCell->isSelected()) << "a reused cell does not keep another row's selection";
    EXPECT_EQ(table->indexPathForCell(*firstCell).has_value(), firstCell->superview() == table);
}

TEST_F(TableViewTest, RowsAndSectionViewsGoBehindWhatOthersAddedToTheTable)
{
    for (int row = 0; row < 20; ++row)
        lists->sections.resize(1), lists->sections[0].push_back("Row " + std::to_string(row));
    lists->sections.push_back({ "last" });
    auto table = ui::TableView::create({ 0, 0, 320, 200 });
    auto panel = ui::View::create({ 60, 40, 200, 100 });
    // Added before the table has read its rows, and then over rows that scroll in later: the
    // panel stays the front-most subview.
    table->addSubview(panel);
    table->setDataSource(lists);
    table->setDelegate(lists);
    table->layoutIfNeeded();
    ASSERT_GT(table->subviews().size(), 1u);
    EXPECT_EQ(table->subviews().back(), panel);
    table->setContentOffset({ 0, 600 });
    table->layoutIfNeeded();
    EXPECT_EQ(table->subviews().back(), panel);
    EXPECT_EQ(lists->lastFooter->superview(), table);
}

TEST_F(TableViewTest, ReloadsAllOrOneRow)
{
    lists->sections = { { "a", "b", "c" } };
    auto table = showTable();
    auto b = table->cellForRowAtIndexPath({ 0, 1 });
    auto c = table->cellForRowAtIndexPath({ 0, 2 });
    lists->sections[0][1] = "B";
    table->reloadRowsAtIndexPaths({ { 0, 1 } }, ui::TableViewRowAnimation::None);
    EXPECT_EQ(labels(*table, 0), (std::vector<std::string> { "a", "B", "c" }));
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 2 }), c) << "other rows keep their cells";
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 1 }), b) << "the reloaded row reused its own cell";

    lists->sections = { { "x" }, { "y", "z" } };
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(labels(*table, 1), (std::vector<std::string> { "y", "z" }));
}

TEST_F(TableViewTest, DeletionsMustMatchTheDataSource)
{
    lists->sections = { { "a", "b", "c" } };
    auto table = showTable();
    auto c = table->cellForRowAtIndexPath({ 0, 2 });
    lists->sections[0].erase(lists->sections[0].begin() + 1);
    table->deleteRowsAtIndexPaths({ { 0, 1 } }, ui::TableViewRowAnimation::Right);
    EXPECT_EQ(labels(*table, 0), (std::vector<std::string> { "a", "c" }));
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 1 }), c) << "later rows move up with their cells";
    ASSERT_EQ(table->rowUpdates().size(), 1u);
    EXPECT_EQ(table->rowUpdates()[0].animation, ui::TableViewRowAnimation::Right);

    // The data source did not change: the phone raises, so does the table.
    EXPECT_THROW(table->deleteRowsAtIndexPaths({ { 0, 0 } }, ui::TableViewRowAnimation::Fade),
        std::logic_error);
    EXPECT_THROW(table->deleteRowsAtIndexPaths({ { 0, 5 } }, ui::TableViewRowAnimation::Fade),
        std::logic_error);
}

TEST_F(TableViewTest, UpdatesBeforeTheRowsAreReadTakeTheDataSourceAsItIs)
{
    enum class Before { NeverLaidOut, NewDataSource };
    enum class Update { Delete, Reload };
    struct Case {
        Before before;
        Update update;
        std::vector<IndexPath> rows;
    };
    // The data source goes from {a, b, c} to {a, c} before the update; a table that never read
    // the three rows has nothing to check the update against.
    const Case cases[] = {
        { Before::NeverLaidOut, Update::Delete, { { 0, 1 } } },
        { Before::NeverLaidOut, Update::Delete, { { 0, 2 } } }, // not a row of the new counts
        { Before::NewDataSource, Update::Delete, { { 0, 1 } } },
        { Before::NeverLaidOut, Update::Reload, { { 0, 1 } } },
        { Before::NewDataSource, Update::Reload, { { 0, 2 } } },
    };
    for (const auto& c : cases) {
        lists->sections = { { "a", "b", "c" } };
        auto table = ui::TableView::create({ 0, 0, 320, 416 });
        if (c.before == Before::NewDataSource) {
            table->setDataSource(lists);
            table->layoutIfNeeded();
            ASSERT_EQ(table->numberOfRowsInSection(0), 3);
            lists = std::make_shared<Lists>();
            lists->sections = { { "a", "b", "c" } };
        }
        table->setDataSource(lists);
        table->setDelegate(lists);
        lists->sections[0].erase(lists->sections[0].begin() + 1);
        if (c.update == Update::Delete)
            EXPECT_NO_THROW(
                table->deleteRowsAtIndexPaths(c.rows, ui::TableViewRowAnimation::Right));
        else
            EXPECT_NO_THROW(table->reloadRowsAtIndexPaths(c.rows, ui::TableViewRowAnimation::Fade));
        EXPECT_EQ(labels(*table, 0), (std::vector<std::string> { "a", "c" }));
        EXPECT_TRUE(table->rowUpdates().empty()) << "nothing on screen was animated";

        // Once the rows are read the counts are checked again.
        EXPECT_THROW(table->deleteRowsAtIndexPaths({ { 0, 0 } }, ui::TableViewRowAnimation::Fade),
            std::logic_error);
    }
}

TEST_F(TableViewTest, RowImagesFitBetweenTheRowsMargins)
{
    struct Case {
        gfx::Size image;
        double rowHeight;
        gfx::Rect frame; // in the content view
    };
    const double margin = ui::TableViewCell::imageVerticalMargin;
    const Case cases[] = {
        { { 57, 57 }, 44, { 10, margin, 30, 30 } }, // a home-screen icon
        { { 60, 40 }, 44, { 10, 12, 30, 20 } }, // scaled down keeping its shape
        { { 20, 24 }, 44, { 10, 10, 20, 24 } }, // small enough: as it is
        { { 57, 57 }, 80, { 10, 11.5, 57, 57 } }, // a taller row has room for all of it
    };
    for (const auto& c : cases) {
        auto cell = ui::TableViewCell::create();
        cell->setFrame({ 0, 0, 320, c.rowHeight });
        cell->textLabel()->setText("Camera");
        cell->imageView()->setImage(ui::Image::withBitmap(gfx::Surface(c.image).toImage()));
        cell->layoutIfNeeded();
        gfx::Rect frame = cell->imageView()->frame();
        EXPECT_EQ(frame, c.frame) << c.image.width << " x " << c.image.height;
        EXPECT_GE(frame.minY(), margin);
        EXPECT_LE(frame.maxY(), c.rowHeight - margin);
        EXPECT_EQ(cell->textLabel()->frame().minX(), frame.maxX() + 10)
            << "the text follows the image";
    }
}

TEST_F(TableViewTest, KeepsOnlyTheLatestRowUpdates)
{
    lists->sections = { { "a", "b" } };
    auto table = showTable();
    for (int update = 0; update < 100; ++update)
        table->reloadRowsAtIndexPaths({ { 0, update % 2 } },
            update == 99 ? ui::TableViewRowAnimation::Fade : ui::TableViewRowAnimation::None);
    ASSERT_EQ(table->rowUpdates().size(), ui::TableView::rowUpdateHistory);
    EXPECT_EQ(table->rowUpdates().back().rows, (std::vector<IndexPath> { { 0, 1 } }));
    EXPECT_EQ(table->rowUpdates().back().animation, ui::TableViewRowAnimation::Fade);
    EXPECT_EQ(table->rowUpdates().front().rows, (std::vector<IndexPath> { { 0, 0 } }))
        << "the oldest kept is update 84";
}

// The height a title takes wrapped at words in a grouped table of that width.
double wrappedTitleHeight(const std::string& title, const gfx::Font& font, double tableWidth)
{
    gfx::TextLayout::Options options;
    options.width = tableWidth - 2 * 19;
    return gfx::TextLayout::measure(title, font, options).height;
}

TEST_F(TableViewTest, GroupedTitlesGetTheRoomTheirLinesTake)
{
    const std::string longText = "Locked applications ask for the password every time they "
                                 "open, and again whenever the phone wakes from sleep.";
    const gfx::Font headerFont = gfx::Font::boldSystem(17);
    const gfx::Font footerFont = gfx::Font::system(15);
    struct Case {
        std::optional<std::string> header;
        std::optional<std::string> footer;
        double width;
    };
    const std::vector<Case> cases {
        { "Protection", "Between 2 and 15 characters.", 320 },
        { longText, longText, 320 },
        { "Protection", longText, 200 },
        { longText, std::nullopt, 320 },
    };
    for (const auto& c : cases) {
        lists->sections = { { "a" }, { "b" } };
        lists->headers = { c.header, "Next" };
        lists->footers = { c.footer };
        auto table = ui::TableView::create({ 0, 0, 320, 416 }, ui::TableViewStyle::Grouped);
        table->setDataSource(lists);
        table->setDelegate(lists);
        ASSERT_EQ(table->numberOfSections(), 2);
        // Loaded at the full width first: a narrower table wraps its titles anew.
        table->setFrame({ 0, 0, c.width, 416 });
        std::string what = c.header.value_or("-") + " / " + c.footer.value_or("-") + " at "
            + std::to_string(c.width);

        gfx::Rect header = table->rectForHeaderInSection(0);
        double headerText = wrappedTitleHeight(*c.header, headerFont, c.width);
        EXPECT_GE(header.height(), headerText + 8) << what;
        if (headerText <= std::ceil(headerFont.lineHeight())) {
            EXPECT_EQ(header.height(), 46) << what << ": one line, the standard height";
        }
        EXPECT_EQ(table->rectForRowAtIndexPath({ 0, 0 }).minY(), header.maxY()) << what;

        gfx::Rect footer = table->rectForFooterInSection(0);
        if (c.footer) {
            double footerText = wrappedTitleHeight(*c.footer, footerFont, c.width);
            EXPECT_GE(footer.height(), footerText + 6) << what;
            if (footerText <= std::ceil(footerFont.lineHeight())) {
                EXPECT_EQ(footer.height(), 36) << what << ": one line, the standard height";
            }
        } else {
            EXPECT_EQ(footer.height(), 10) << what;
        }
        EXPECT_EQ(table->rectForHeaderInSection(1).minY(), footer.maxY())
            << what << ": the next section starts below the footer";
    }
}

TEST_F(TableViewTest, DeleteConfirmationIsAsWideAsItsTitle)
{
    lists->sections = { { "Camera" } };
    auto table = showTable();
    table->setEditing(true);
    const gfx::Font font = gfx::Font::boldSystem(16);
    auto widthFor = [&](const std::string& title) {
        lists->confirmTitle = title;
        EXPECT_TRUE(table->tapEditingControl({ 0, 0 }));
        gfx::Rect button = table->rectForDeleteConfirmation({ 0, 0 });
        gfx::Rect row = table->rectForRowAtIndexPath({ 0, 0 });
        gfx::TextLayout::Options oneLine;
        oneLine.singleLine = true;
        double text = gfx::TextLayout::measure(title, font, oneLine).width;
        // The title is drawn 4 points inside the button's sides.
        EXPECT_GE(button.width(), text + 8) << title;
        EXPECT_TRUE(row.minX() <= button.minX() && button.maxX() <= row.maxX()) << title;
        EXPECT_TRUE(table->tapEditingControl({ 0, 0 })) << "takes the confirmation back";
        return button.width();
    };
    // Same number of letters, very different widths.
    EXPECT_LT(widthFor("iiiiiiii"), widthFor("WWWWWWWW"));
    widthFor("Delete");
    widthFor("Remove From The Locked List");
}

TEST_F(TableViewTest, DeletionAsksForConfirmationFirst)
{
    lists->sections = { { "Fixed" }, { "Camera", "Mail" } };
    lists->firstSectionFixed = true;
    lists->confirmTitle = "Unlock";
    auto table = showTable();
    table->setEditing(true);
    auto camera = std::static_pointer_cast<RecordingCell>(table->cellForRowAtIndexPath({ 1, 0 }));
    EXPECT_EQ(camera->editingStyle(), ui::TableViewCellEditingStyle::Delete);
    EXPECT_EQ(camera->transitions,
        (std::vector<unsigned> { ui::TableViewCellState::ShowingEditControl }));

    EXPECT_FALSE(driver().tapEditingControl("Fixed"))
        << "a row that cannot be edited has no control";
    EXPECT_FALSE(driver().tapControl("Unlock")) << "no confirmation is shown yet";

    // A tap elsewhere takes a shown confirmation back.
    ASSERT_TRUE(driver().tapEditingControl("Camera"));
    EXPECT_TRUE(camera->showingDeleteConfirmation());
    EXPECT_EQ(camera->transitions.back(),
        ui::TableViewCellState::ShowingEditControl
            | ui::TableViewCellState::ShowingDeleteConfirmation);
    gfx::Rect mail = table->rectForRowAtIndexPath({ 1, 1 });
    EXPECT_TRUE(
        driver().tapPoint(table->convertPointToView({ mail.midX(), mail.midY() }, nullptr)));
    EXPECT_FALSE(camera->showingDeleteConfirmation());
    EXPECT_TRUE(lists->log.empty());

    ASSERT_TRUE(driver().tapEditingControl("Mail"));
    EXPECT_TRUE(driver().tapControl("Unlock"));
    EXPECT_EQ(lists->log, (std::vector<std::string> { "commit Mail" }));
    EXPECT_EQ(labels(*table, 1), (std::vector<std::string> { "Camera" }));

    table->setEditing(false);
    EXPECT_EQ(camera->transitions.back(), ui::TableViewCellState::Default);
}

TEST_F(TableViewTest, EditControlLiesInItsTapAreaLeftOfTheContent)
{
    for (auto style : { ui::TableViewStyle::Plain, ui::TableViewStyle::Grouped }) {
        SCOPED_TRACE(static_cast<int>(style));
        lists->sections = { { "Camera", "Mail" } };
        auto table = showTable(style);
        table->setEditing(true);
        const IndexPath path { 0, 0 };
        gfx::Rect row = table->rectForRowAtIndexPath(path);
        gfx::Rect control = table->rectForEditingControl(path);
        auto cell = table->cellForRowAtIndexPath(path);
        ASSERT_TRUE(cell);
        cell->layoutIfNeeded();
        double contentLeft = row.minX() + cell->contentView()->frame().minX();
        EXPECT_EQ(control.maxX(), contentLeft) << "the tap area ends where the content begins";

        // The drawn control: the red of its disc, found in the row's pixels.
        gfx::Surface picture = ui::Renderer::renderView(*table);
        double left = row.maxX();
        double right = row.minX();
        for (double x = row.minX(); x < row.maxX(); ++x) {
            for (double y = row.minY(); y < row.maxY(); ++y) {
                gfx::Pixel pixel = picture.pixelAt({ x + 0.5, y + 0.5 });
                if (pixel.r > 180 && pixel.g < 120 && pixel.b < 120) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                }
            }
        }
        ASSERT_LT(left, right) << "the control is drawn";
        EXPECT_GE(left, control.minX());
        EXPECT_LE(right, control.maxX()) << "inside its tap area, clear of the content";

        // A tap on the content just past the control does not ask for a deletion.
        ASSERT_TRUE(
            driver().tapPoint(table->convertPointToView({ contentLeft + 2, row.midY() }, nullptr)));
        EXPECT_FALSE(table->deleteConfirmationRow());
        ASSERT_TRUE(
            driver().tapPoint(table->convertPointToView({ control.midX(), row.midY() }, nullptr)));
        EXPECT_EQ(table->deleteConfirmationRow(), path);
        table->removeFromSuperview();
    }
}

TEST_F(TableViewTest, MovesFollowTheDelegatesTargetRule)
{
    // Rows may only go to another password's section, never within their own
    // or into the first, fixed one.
    struct Case {
        IndexPath from;
        IndexPath proposed;
        std::optional<IndexPath> landed; // nothing: refused
        std::vector<std::vector<std::string>> after;
    };
    const std::vector<std::vector<std::string>> start { { "Add" }, { "Camera", "Mail" },
        { "Notes" } };
    const Case cases[] = {
        { { 1, 0 }, { 2, 0 }, IndexPath { 2, 0 },
            { { "Add" }, { "Mail" }, { "Camera", "Notes" } } },
        { { 1, 1 }, { 2, 1 }, IndexPath { 2, 1 },
            { { "Add" }, { "Camera" }, { "Notes", "Mail" } } },
        { { 1, 0 }, { 1, 1 }, IndexPath { 1, 0 }, start },
        { { 1, 0 }, { 0, 1 }, IndexPath { 1, 0 }, start },
        { { 2, 0 }, { 2, 0 }, IndexPath { 2, 0 }, start },
        { { 1, 0 }, { 3, 0 }, std::nullopt, start },
        { { 1, 0 }, { 2, 2 }, std::nullopt, start },
        { { 0, 0 }, { 1, 0 }, std::nullopt, start },
    };
    lists->firstSectionFixed = true;
    lists->movable = true;
    lists->targetRule = [](IndexPath from, IndexPath proposed) {
        return proposed.section == 0 || proposed.section == from.section ? from : proposed;
    };
    for (const auto& c : cases) {
        lists->sections = start;
        lists->log.clear();
        auto table = showTable();
        table->setEditing(true);
        std::string name = lists->name(c.from);
        auto cell = table->cellForRowAtIndexPath(c.from);
        EXPECT_EQ(cell->showsReorderControl(), c.from.section != 0);
        auto result = table->moveRow(c.from, c.proposed);
        ASSERT_EQ(result.ok(), c.landed.has_value()) << name;
        EXPECT_EQ(lists->sections, c.after) << name;
        bool moved = c.landed && *c.landed != c.from;
        EXPECT_EQ(lists->log,
            moved ? std::vector<std::string> { "move " + name } : std::vector<std::string> {});
        if (c.landed) {
            EXPECT_EQ(*result, *c.landed);
            EXPECT_EQ(table->cellForRowAtIndexPath(*c.landed), cell)
                << "the dragged cell shows the row";
            for (std::size_t section = 0; section < c.after.size(); ++section)
                EXPECT_EQ(labels(*table, static_cast<int>(section)), c.after[section]);
        }
    }
}

// The owner finds a row by its label anywhere in the table: reading a row off screen leaves
// the table where it was; acting on one scrolls it into sight first.
TEST_F(TableViewTest, RowsOffScreenAreFoundByTheirLabel)
{
    lists->sections = { {} };
    for (int row = 0; row < 20; ++row)
        lists->sections[0].push_back(row % 10 == 3 ? "Notes" : "Row " + std::to_string(row));
    auto table = showTable();
    table->setEditing(true);
    ASSERT_EQ(table->cellForRowAtIndexPath({ 0, 13 }), nullptr);
    EXPECT_EQ(table->labelForRowAtIndexPath({ 0, 17 }), "Row 17");
    EXPECT_EQ(table->contentOffset().y, 0) << "reading scrolls back";
    EXPECT_EQ(table->labelForRowAtIndexPath({ 0, 20 }), "");
    EXPECT_EQ(table->labelForRowAtIndexPath({ 1, 0 }), "");

    ASSERT_TRUE(driver().tapEditingControl("Notes", 2));
    EXPECT_EQ(table->deleteConfirmationRow(), (IndexPath { 0, 13 }));
    EXPECT_GT(table->contentOffset().y, 0);
    EXPECT_TRUE(driver().tapControl("Delete"));
    EXPECT_EQ(lists->log, (std::vector<std::string> { "commit Notes" }));
    EXPECT_EQ(lists->sections[0][3], "Notes");
    EXPECT_FALSE(driver().tapEditingControl("Notes", 2)) << "only one is left";
}

TEST_F(TableViewTest, MovingNeedsEditingMode)
{
    lists->sections = { { "a", "b" } };
    lists->movable = true;
    auto table = showTable();
    EXPECT_FALSE(table->moveRow({ 0, 0 }, { 0, 1 }));
    table->setEditing(true);
    EXPECT_TRUE(driver().moveRow("a", { 0, 1 }));
    EXPECT_EQ(lists->sections[0], (std::vector<std::string> { "b", "a" }));
}

TEST_F(TableViewTest, TapsSelectThroughTheDelegate)
{
    lists->sections = { { "Camera", "Mail", "Notes" } };
    auto table = showTable();
    EXPECT_TRUE(driver().tapControl("Camera"));
    EXPECT_TRUE(driver().tapControl("Mail"));
    EXPECT_EQ(lists->log,
        (std::vector<std::string> { "select Camera", "deselect Camera", "select Mail" }));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath { 0, 1 }));
    EXPECT_TRUE(table->cellForRowAtIndexPath({ 0, 1 })->isSelected());
    table->deselectRowAtIndexPath({ 0, 1 }, true);
    EXPECT_FALSE(table->cellForRowAtIndexPath({ 0, 1 })->isSelected());

    lists->log.clear();
    lists->willSelect = [](IndexPath path) -> std::optional<IndexPath> {
        if (path.row == 2)
            return std::nullopt;
        return IndexPath { 0, 0 };
    };
    driver().tapControl("Notes");
    driver().tapControl("Mail");
    EXPECT_EQ(lists->log, (std::vector<std::string> { "select Camera" }))
        << "refused, then redirected";

    // In editing mode a tap selects only when the table allows it.
    lists->log.clear();
    lists->willSelect = nullptr;
    table->setEditing(true);
    driver().tapControl("Mail");
    EXPECT_TRUE(lists->log.empty());
    table->setAllowsSelectionDuringEditing(true);
    driver().tapControl("Mail");
    EXPECT_EQ(lists->log, (std::vector<std::string> { "deselect Camera", "select Mail" }));
}

// Three sections of ten rows under "A", "B", "C" (462 points each) in 416 points; the index
// shows "A" and "B" in the middle of the right edge.
TEST_F(TableViewTest, SideIndexTitlesTakeTheTableToTheirSection)
{
    lists->sections.assign(3, std::vector<std::string>(10, "row"));
    lists->headers = { "A", "B", "C" };
    auto table = showTable();
    EXPECT_EQ(table->rectForSectionIndexTitle(0), (gfx::Rect { 304, 192, 16, 16 }));
    EXPECT_EQ(table->rectForSectionIndexTitle(2), gfx::Rect {});

    struct Case {
        const char* title;
        std::function<int(const std::string&, int)> rule;
        bool taken;
        double offset;
    };
    const Case cases[] = {
        { "B", nullptr, true, 462 },
        { "A", nullptr, true, 0 },
        { "B", [](const std::string&, int) { return 2; }, true, 924 },
        { "A", [](const std::string&, int) { return -1; }, false, 924 },
        { "A", [](const std::string&, int) { return 3; }, false, 924 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        lists->indexRule = c.rule;
        auto tapped = driver().tapIndexTitle(c.title);
        EXPECT_TRUE(tapped) << tapped.message;
        EXPECT_EQ(table->contentOffset().y, c.offset);
        // The strip moves with the visible part, so its titles stay where the finger is.
        auto title = table->rectForSectionIndexTitle(0);
        EXPECT_EQ(title.minY(), c.offset + 192);
        EXPECT_EQ(table->tapSectionIndexTitle(0), c.taken);
    }
    // A section near the end comes up only as far as the content allows: its header, one row
    // and the last section's 40-point footer end at 1030.
    lists->sections[2].resize(1);
    lists->indexRule = [](const std::string&, int) { return 2; };
    table->reloadData();
    EXPECT_TRUE(table->tapSectionIndexTitle(0));
    EXPECT_EQ(table->contentOffset().y, 1030 - 416);
    EXPECT_TRUE(lists->log.empty()) << "a tap on the index selects no row";
    EXPECT_FALSE(driver().tapIndexTitle("Z"));
}

TEST_F(TableViewTest, RowSwitchIsFlippedByTheRowsLabel)
{
    lists->sections = { { "Enable", "Other" } };
    auto table = showTable();
    auto toggle = ui::Switch::create();
    table->cellForRowAtIndexPath({ 0, 0 })->setAccessoryView(toggle);
    int changes = 0;
    toggle->addAction(ui::ControlEvent::ValueChanged, [&] { ++changes; });
    EXPECT_TRUE(driver().setSwitch("Enable", true));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(lists->log.empty()) << "flipping the switch selects no row";
    EXPECT_FALSE(driver().setSwitch("Other", true));
}

TEST_F(TableViewTest, DumpListsSectionsAndTheLabelsOnScreen)
{
    lists->sections = { { "a" }, { "b", "c" } };
    lists->headers = { "First", std::nullopt };
    auto table = ui::TableView::create({ 0, 0, 320, 100 });
    table->setDataSource(lists);
    table->layoutIfNeeded();
    auto entry = ui::ScreenDump::describeView(*table);
    EXPECT_EQ(entry["style"], "plain");
    EXPECT_EQ(entry["sections"][0]["header"], "First");
    EXPECT_TRUE(entry["sections"][1]["header"].is_null());
    // Row "c" lies below the first 100 points.
    EXPECT_EQ(entry["sections"][1]["rows"], nlohmann::ordered_json::parse(R"(["b", null])"));
}

} // namespace
