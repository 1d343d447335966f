#pragma once

// A scrolling list of rows in sections, plain or grouped, filled by a data
// source and shaped by a delegate (both held weakly: usually the page that
// owns the table).
//
// The table lays its rows out top to bottom: a section is its header, its rows
// and its footer, with the standard heights unless the delegate gives others
// (rows 44; plain headers and footers 22 when they have a title or view, else
// 0; grouped ones 46 and 36 with a title or view, else 10). A grouped title
// wraps at words and its header or footer grows by the further lines
// (TableTextLayout). Grouped rows are inset 10 points at each side.
//
// Only the rows whose frames meet the visible part of the content (the bounds,
// whose origin is the scroll offset) have cells; cellForRowAtIndexPath answers
// null for the others. A cell that leaves the screen or is reloaded goes to the
// reuse pool of its identifier.
//
// A data source that names index titles gets the side index: the titles spread evenly down a
// strip along the right edge of the visible part, over the rows. A tap on a title brings the
// section the data source names for it to the top, as far as the content allows.
//
// Row updates follow the phone's rule: after deleteRowsAtIndexPaths or
// reloadRowsAtIndexPaths the data source's counts must match the table's
// (before, less the deleted rows); a mismatch is a programming error
// (std::logic_error), as it raises on the phone. The rule holds once the table
// has read its rows: an update before that (before the first layout, or since
// a new data source) takes the data source's counts as they are, unanimated.

#include "foundation/Result.h"
#include "ui/IndexPath.h"
#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// With the phone's numbering.
enum class TableViewStyle { Plain = 0, Grouped = 1 };
enum class TableViewRowAnimation {
    Fade = 0,
    Right = 1,
    Left = 2,
    Top = 3,
    Bottom = 4,
    None = 5,
    Middle = 6
};
enum class TableViewScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };
enum class TableViewSeparatorStyle { None = 0, SingleLine = 1, SingleLineEtched = 2 };

class TableView : public ScrollView {
public:
    // One call of reloadRowsAtIndexPaths or deleteRowsAtIndexPaths on a table
    // that had read its rows, kept for tests and for the renderer's animations.
    struct RowUpdate {
        enum class Kind { Reload, Delete };
        Kind kind;
        std::vector<IndexPath> rows;
        TableViewRowAnimation animation;
    };
    // How many of the latest row updates the table keeps.
    static constexpr std::size_t rowUpdateHistory = 16;

    // A section as the table last read it from its data source.
    struct ShownSection {
        std::optional<std::string> headerTitle;
        std::optional<std::string> footerTitle;
        int rows { 0 };
    };

    static std::shared_ptr<TableView> create(
        gfx::Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);

    explicit TableView(gfx::Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);

    TableViewStyle style() const { return m_style; }
    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    gfx::Color separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(gfx::Color color);
    TableViewSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewSeparatorStyle style);
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsSelectionDuringEditing() const { return m_allowsSelectionDuringEditing; }
    void setAllowsSelectionDuringEditing(bool allows) { m_allowsSelectionDuringEditing = allows; }

    // In editing mode rows show their edit controls (and reorder controls where
    // they can move); leaving it hides any delete confirmation.
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated = false);

    // --- Content ---
    // Asks the data source and delegate for everything again; every cell goes
    // to the reuse pool and the visible rows get cells anew. The selection ends.
    void reloadData();
    int numberOfSections();
    int numberOfRowsInSection(int section);
    std::optional<std::string> headerTitle(int section);
    std::optional<std::string> footerTitle(int section);
    std::shared_ptr<View> headerView(int section);
    std::shared_ptr<View> footerView(int section);
    std::vector<std::string> sectionIndexTitles();

    // --- Geometry (content coordinates; empty for positions that do not exist) ---
    gfx::Rect rectForSection(int section);
    gfx::Rect rectForHeaderInSection(int section);
    gfx::Rect rectForFooterInSection(int section);
    gfx::Rect rectForRowAtIndexPath(IndexPath path);
    std::optional<IndexPath> indexPathForRowAtPoint(gfx::Point point);
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    // The cell showing the row, or null when the row is not on screen.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath path);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    // The label of the row's cell (TableViewCell::label), as the owner reads it: a row off
    // screen is scrolled into sight for the reading and the scroll offset put back after.
    // Empty for a position the table does not have.
    std::string labelForRowAtIndexPath(IndexPath path);
    void scrollToRowAtIndexPath(
        IndexPath path, TableViewScrollPosition position, bool animated = false);

    // --- The side index (content coordinates, the visible part; empty without titles) ---
    static constexpr double sectionIndexWidth = 16;
    gfx::Rect rectForSectionIndex();
    gfx::Rect rectForSectionIndexTitle(int index);
    // The position of the index title at the point, if the point is on one.
    std::optional<int> sectionIndexTitleAtPoint(gfx::Point point);
    // A tap on the index title at that position. False when there is no such title or the
    // data source answers no section for it.
    bool tapSectionIndexTitle(int index);

    // A cell from the reuse pool of the identifier (prepared for reuse), or null.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);

    // --- Row updates ---
    void reloadRowsAtIndexPaths(
        const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(
        const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    // The latest row updates, oldest first (at most rowUpdateHistory).
    const std::vector<RowUpdate>& rowUpdates() const { return m_rowUpdates; }

    // --- Selection ---
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selectedRow; }
    // Selects from code: the delegate is not told.
    void selectRowAtIndexPath(IndexPath path, bool animated = false,
        TableViewScrollPosition position = TableViewScrollPosition::None);
    void deselectRowAtIndexPath(IndexPath path, bool animated = false);

    // --- What the owner's touches do ---
    // A tap on the row: selects it through the delegate when selection is
    // allowed (in editing mode only when allowed during editing). False when
    // nothing was selected.
    bool tapRow(IndexPath path);
    // A tap on the row's edit control: a delete control shows the delete
    // confirmation, an insert control commits the insertion. False when the
    // row shows no edit control.
    bool tapEditingControl(IndexPath path);
    // The row showing its delete confirmation, if any.
    std::optional<IndexPath> deleteConfirmationRow() const { return m_confirmationRow; }
    // A tap on the shown delete confirmation: commits the deletion through the
    // data source. False when none is shown.
    bool tapDeleteConfirmation();
    // A drag of the row's reorder control, dropped at `proposed`. The delegate
    // decides the final position; when it differs from the start the data
    // source is told. Answers the final position, or an error when the row
    // cannot be moved or the proposal lies outside the table.
    foundation::Result<IndexPath> moveRow(IndexPath from, IndexPath proposed);
    gfx::Rect rectForEditingControl(IndexPath path);
    gfx::Rect rectForDeleteConfirmation(IndexPath path);

    // --- What is on screen now, read without asking the data source (ScreenDump) ---
    std::vector<ShownSection> shownSections() const;
    const std::vector<std::string>& shownIndexTitles() const { return m_indexTitles; }
    // The cell of the row, or null when the row has no cell now.
    std::shared_ptr<TableViewCell> shownCell(IndexPath path) const;

    bool touchBegan(gfx::Point location) override;
    void touchEnded(gfx::Point location) override;
    void layoutSubviews() override;

protected:
    void geometryDidChange() override;

private:
    struct Section {
        int rows { 0 };
        std::optional<std::string> headerTitle;
        std::optional<std::string> footerTitle;
        std::shared_ptr<View> headerView;
        std::shared_ptr<View> footerView;
        // Heights the delegate gave, which win over the standard ones.
        std::optional<double> givenHeaderHeight;
        std::optional<double> givenFooterHeight;
        double top { 0 };
        double headerHeight { 0 };
        double footerHeight { 0 };
        std::vector<double> rowHeights;
        std::vector<double> rowTops;
    };

    // The data source and delegate may drop the table's last owner while they
    // answer (a tap on a row that closes the page owning the table). The
    // operations that hand control to them hold this until they return, so
    // what they do after the call still works on a live table.
    std::shared_ptr<View> keepAlive() { return shared_from_this(); }
    void ensureLoaded();
    // The section at the index, or null outside the sections loaded. Loads nothing.
    const Section* sectionAt(int index) const;
    // Asks for the counts, titles, views and heights of every section.
    void loadSections();
    // Header and footer heights for the table's present width.
    void sizeSectionEnds();
    void layoutSections();
    void placeSectionViews();
    // Adds a row or section view behind every view others added to the table (a loading
    // panel, say), so those stay over the rows as the rows come and go.
    void addContentView(const std::shared_ptr<View>&);
    bool isContentView(const View&) const;
    void updateVisibleCells();
    void configureEditing(TableViewCell& cell, IndexPath path);
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    // Moves the visible cells, the selection and the delete confirmation to
    // new positions; a position mapped to nothing loses its cell.
    void remapRows(const std::function<std::optional<IndexPath>(IndexPath)>& map);
    void checkRowCounts(const std::vector<int>& expected, const char* operation);
    // A row update on a table that has not read its rows yet (before its first layout, or
    // since a new data source or delegate) loads them from the data source instead. True
    // when it did, and the update has nothing more to do.
    bool takeUpdateUnloaded();
    void recordRowUpdate(RowUpdate update);
    void hideDeleteConfirmation();
    bool isValid(IndexPath path) const;
    std::vector<int> rowCounts() const;

    TableViewStyle m_style;
    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_delegate;
    double m_rowHeight { 44 };
    gfx::Color m_separatorColor { gfx::Color::white(0.88) };
    TableViewSeparatorStyle m_separatorStyle { TableViewSeparatorStyle::SingleLine };
    bool m_allowsSelection { true };
    bool m_allowsSelectionDuringEditing { false };
    bool m_editing { false };
    bool m_loaded { false };
    std::vector<Section> m_sections;
    // The width the section ends were last sized for.
    double m_sectionEndsWidth { 0 };
    std::vector<std::string> m_indexTitles;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> m_visibleCells;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> m_reusePool;
    std::optional<IndexPath> m_selectedRow;
    std::optional<IndexPath> m_confirmationRow;
    std::vector<RowUpdate> m_rowUpdates;
};

} // namespace ui
