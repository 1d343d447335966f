#include "ui/TableView.h"

#include "ui/Classes.h"
#include "ui/Label.h"
#include "ui/TableTextLayout.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ui {

namespace {

constexpr double plainHeaderHeight = 22;
constexpr double groupedSpacing = 10;
constexpr double groupedInset = 10;
constexpr double confirmationHeight = 30;
// The side index: room kept above and below its titles, and the most room one title takes.
constexpr double indexInset = 4;
constexpr double indexTitleStep = 16;

// A grouped header or footer: a view stands in place of the title at the standard height, a
// title gets the room its lines take, and without either the section is only spaced off.
double groupedEndHeight(const std::shared_ptr<View>& view, const std::optional<std::string>& title,
    double standard, double (*heightFor)(std::string_view, double), double width)
{
    if (view)
        return standard;
    if (title)
        return heightFor(*title, width);
    return groupedSpacing;
}

} // namespace

std::shared_ptr<TableView> TableView::create(gfx::Rect frame, TableViewStyle style)
{
    return std::make_shared<TableView>(frame, style);
}

TableView::TableView(gfx::Rect frame, TableViewStyle style)
    : ScrollView(frame)
    , m_style(style)
{
    setObjectClass(uiClass("UITableView"));
    setBackgroundColor(
        style == TableViewStyle::Grouped ? gfx::Color::rgb(0.77, 0.80, 0.84) : gfx::Color::white());
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    m_loaded = false;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
    m_loaded = false;
    setNeedsLayout();
}

void TableView::setRowHeight(double height)
{
    m_rowHeight = height;
    m_loaded = false;
    setNeedsLayout();
}

void TableView::setSeparatorColor(gfx::Color color)
{
    m_separatorColor = color;
    setNeedsDisplay();
}

void TableView::setSeparatorStyle(TableViewSeparatorStyle style)
{
    m_separatorStyle = style;
    setNeedsDisplay();
}

void TableView::setEditing(bool editing, bool)
{
    if (editing == m_editing)
        return;
    m_editing = editing;
    m_confirmationRow.reset();
    for (auto& [path, cell] : m_visibleCells)
        configureEditing(*cell, path);
}

// --- Content ---

void TableView::ensureLoaded()
{
    if (!m_loaded)
        reloadData();
}

void TableView::reloadData()
{
    // Set first: the data source may ask the table about itself while it answers.
    m_loaded = true;
    auto alive = keepAlive();
    auto cells = std::move(m_visibleCells);
    m_visibleCells.clear();
    for (auto& [path, cell] : cells)
        enqueue(cell);
    for (auto& section : m_sections) {
        if (section.headerView)
            section.headerView->removeFromSuperview();
        if (section.footerView)
            section.footerView->removeFromSuperview();
    }
    if (m_selectedRow)
        m_selectedRow.reset();
    m_confirmationRow.reset();
    loadSections();
    layoutSections();
    placeSectionViews();
    updateVisibleCells();
}

void TableView::loadSections()
{
    auto dataSource = m_dataSource.lock();
    auto delegate = m_delegate.lock();
    std::vector<Section> sections;
    int count = dataSource ? std::max(0, dataSource->numberOfSectionsInTableView(*this)) : 0;
    sections.resize(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        Section& section = sections[static_cast<std::size_t>(index)];
        section.rows = std::max(0, dataSource->tableViewNumberOfRowsInSection(*this, index));
        section.headerTitle = dataSource->tableViewTitleForHeaderInSection(*this, index);
        section.footerTitle = dataSource->tableViewTitleForFooterInSection(*this, index);
        if (delegate) {
            section.headerView = delegate->tableViewViewForHeaderInSection(*this, index);
            section.footerView = delegate->tableViewViewForFooterInSection(*this, index);
        }
        if (delegate) {
            section.givenHeaderHeight = delegate->tableViewHeightForHeaderInSection(*this, index);
            section.givenFooterHeight = delegate->tableViewHeightForFooterInSection(*this, index);
        }
        section.rowHeights.assign(static_cast<std::size_t>(section.rows), m_rowHeight);
        if (delegate) {
            for (int row = 0; row < section.rows; ++row) {
                if (auto height = delegate->tableViewHeightForRowAtIndexPath(*this, { index, row }))
                    section.rowHeights[static_cast<std::size_t>(row)] = std::max(0.0, *height);
            }
        }
    }
    m_sections = std::move(sections);
    m_indexTitles = dataSource ? dataSource->sectionIndexTitlesForTableView(*this)
                               : std::vector<std::string>();
    sizeSectionEnds();
}

void TableView::sizeSectionEnds()
{
    double width = bounds().width();
    m_sectionEndsWidth = width;
    bool grouped = m_style == TableViewStyle::Grouped;
    for (auto& section : m_sections) {
        if (!grouped) {
            bool hasHeader = section.headerTitle || section.headerView;
            bool hasFooter = section.footerTitle || section.footerView;
            section.headerHeight = hasHeader ? plainHeaderHeight : 0;
            section.footerHeight = hasFooter ? plainHeaderHeight : 0;
        } else {
            section.headerHeight = groupedEndHeight(section.headerView, section.headerTitle,
                TableTextLayout::groupedHeaderHeight, &TableTextLayout::groupedHeaderHeightFor,
                width);
            section.footerHeight = groupedEndHeight(section.footerView, section.footerTitle,
                TableTextLayout::groupedFooterHeight, &TableTextLayout::groupedFooterHeightFor,
                width);
        }
        if (section.givenHeaderHeight)
            section.headerHeight = std::max(0.0, *section.givenHeaderHeight);
        if (section.givenFooterHeight)
            section.footerHeight = std::max(0.0, *section.givenFooterHeight);
    }
}

void TableView::layoutSections()
{
    double y = 0;
    for (auto& section : m_sections) {
        section.top = y;
        y += section.headerHeight;
        section.rowTops.resize(section.rowHeights.size());
        for (std::size_t row = 0; row < section.rowHeights.size(); ++row) {
            section.rowTops[row] = y;
            y += section.rowHeights[row];
        }
        y += section.footerHeight;
    }
    setContentSize({ bounds().width(), y });
}

void TableView::placeSectionViews()
{
    for (std::size_t index = 0; index < m_sections.size(); ++index) {
        auto& section = m_sections[index];
        if (section.headerView) {
            section.headerView->setFrame(rectForHeaderInSection(static_cast<int>(index)));
            addContentView(section.headerView);
        }
        if (section.footerView) {
            section.footerView->setFrame(rectForFooterInSection(static_cast<int>(index)));
            addContentView(section.footerView);
        }
    }
}

void TableView::addContentView(const std::shared_ptr<View>& view)
{
    std::size_t index = 0;
    for (const auto& subview : subviews()) {
        if (subview != view && !isContentView(*subview))
            break;
        ++index;
    }
    insertSubview(view, index);
}

bool TableView::isContentView(const View& view) const
{
    if (dynamic_cast<const TableViewCell*>(&view))
        return true;
    return std::any_of(m_sections.begin(), m_sections.end(), [&](const auto& section) {
        return section.headerView.get() == &view || section.footerView.get() == &view;
    });
}

int TableView::numberOfSections()
{
    ensureLoaded();
    return static_cast<int>(m_sections.size());
}

const TableView::Section* TableView::sectionAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_sections.size()))
        return nullptr;
    return &m_sections[static_cast<std::size_t>(index)];
}

int TableView::numberOfRowsInSection(int section)
{
    ensureLoaded();
    const Section* found = sectionAt(section);
    return found ? found->rows : 0;
}

std::optional<std::string> TableView::headerTitle(int section)
{
    ensureLoaded();
    const Section* found = sectionAt(section);
    return found ? found->headerTitle : std::nullopt;
}

std::optional<std::string> TableView::footerTitle(int section)
{
    ensureLoaded();
    const Section* found = sectionAt(section);
    return found ? found->footerTitle : std::nullopt;
}

std::shared_ptr<View> TableView::headerView(int section)
{
    ensureLoaded();
    const Section* found = sectionAt(section);
    return found ? found->headerView : nullptr;
}

std::shared_ptr<View> TableView::footerView(int section)
{
    ensureLoaded();
    const Section* found = sectionAt(section);
    return found ? found->footerView : nullptr;
}

std::vector<std::string> TableView::sectionIndexTitles()
{
    ensureLoaded();
    return m_indexTitles;
}

// --- Geometry ---

bool TableView::isValid(IndexPath path) const
{
    const Section* section = sectionAt(path.section);
    return section && path.row >= 0 && path.row < section->rows;
}

std::vector<int> TableView::rowCounts() const
{
    std::vector<int> counts;
    for (const auto& section : m_sections)
        counts.push_back(section.rows);
    return counts;
}

gfx::Rect TableView::rectForSection(int section)
{
    ensureLoaded();
    const Section* found = sectionAt(section);
    if (!found)
        return {};
    double height = found->headerHeight + found->footerHeight;
    for (double row : found->rowHeights)
        height += row;
    return { 0, found->top, bounds().width(), height };
}

gfx::Rect TableView::rectForHeaderInSection(int section)
{
    ensureLoaded();
    const Section* found = sectionAt(section);
    if (!found)
        return {};
    return { 0, found->top, bounds().width(), found->headerHeight };
}

gfx::Rect TableView::rectForFooterInSection(int section)
{
    gfx::Rect whole = rectForSection(section);
    if (whole.isEmpty())
        return {};
    double height = sectionAt(section)->footerHeight;
    return { 0, whole.maxY() - height, whole.width(), height };
}

gfx::Rect TableView::rectForRowAtIndexPath(IndexPath path)
{
    ensureLoaded();
    if (!isValid(path))
        return {};
    const auto& section = *sectionAt(path.section);
    double inset = m_style == TableViewStyle::Grouped ? groupedInset : 0;
    return { inset, section.rowTops[static_cast<std::size_t>(path.row)],
        std::max(0.0, bounds().width() - 2 * inset),
        section.rowHeights[static_cast<std::size_t>(path.row)] };
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(gfx::Point point)
{
    ensureLoaded();
    for (std::size_t index = 0; index < m_sections.size(); ++index) {
        const auto& section = m_sections[index];
        for (std::size_t row = 0; row < section.rowTops.size(); ++row) {
            double top = section.rowTops[row];
            if (point.y >= top && point.y < top + section.rowHeights[row])
                return IndexPath { static_cast<int>(index), static_cast<int>(row) };
        }
    }
    return std::nullopt;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows()
{
    ensureLoaded();
    updateVisibleCells();
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : m_visibleCells)
        paths.push_back(path);
    return paths;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells()
{
    ensureLoaded();
    updateVisibleCells();
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [path, cell] : m_visibleCells)
        cells.push_back(cell);
    return cells;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath path)
{
    ensureLoaded();
    updateVisibleCells();
    return shownCell(path);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const
{
    for (const auto& [path, shown] : m_visibleCells) {
        if (shown.get() == &cell)
            return path;
    }
    return std::nullopt;
}

std::string TableView::labelForRowAtIndexPath(IndexPath path)
{
    ensureLoaded();
    if (!isValid(path))
        return {};
    if (auto cell = cellForRowAtIndexPath(path))
        return cell->label();
    gfx::Point offset = contentOffset();
    scrollToRowAtIndexPath(path, TableViewScrollPosition::None);
    auto cell = cellForRowAtIndexPath(path);
    std::string label = cell ? cell->label() : std::string();
    setContentOffset(offset);
    return label;
}

void TableView::scrollToRowAtIndexPath(
    IndexPath path, TableViewScrollPosition position, bool animated)
{
    gfx::Rect row = rectForRowAtIndexPath(path);
    if (row.isEmpty())
        return;
    double height = bounds().height();
    double y = contentOffset().y;
    switch (position) {
    case TableViewScrollPosition::None:
        scrollRectToVisible(row, animated);
        return;
    case TableViewScrollPosition::Top:
        y = row.minY();
        break;
    case TableViewScrollPosition::Middle:
        y = row.midY() - height / 2;
        break;
    case TableViewScrollPosition::Bottom:
        y = row.maxY() - height;
        break;
    }
    y = std::clamp(y, 0.0, std::max(0.0, contentSize().height - height));
    setContentOffset({ contentOffset().x, y }, animated);
}

// --- The side index ---

gfx::Rect TableView::rectForSectionIndex()
{
    ensureLoaded();
    if (m_indexTitles.empty())
        return {};
    gfx::Rect visible = bounds();
    return { visible.maxX() - sectionIndexWidth, visible.minY(), sectionIndexWidth,
        visible.height() };
}

gfx::Rect TableView::rectForSectionIndexTitle(int index)
{
    gfx::Rect strip = rectForSectionIndex();
    const int count = static_cast<int>(m_indexTitles.size());
    if (strip.isEmpty() || index < 0 || index >= count)
        return {};
    // The titles share the strip evenly, centred, each given at most the standard step.
    double step = std::min(indexTitleStep, std::max(0.0, strip.height() - 2 * indexInset) / count);
    double top = strip.minY() + (strip.height() - step * count) / 2;
    return { strip.minX(), top + step * index, strip.width(), step };
}

std::optional<int> TableView::sectionIndexTitleAtPoint(gfx::Point point)
{
    if (!rectForSectionIndex().contains(point))
        return std::nullopt;
    for (int index = 0; index < static_cast<int>(m_indexTitles.size()); ++index) {
        if (rectForSectionIndexTitle(index).contains(point))
            return index;
    }
    return std::nullopt;
}

bool TableView::tapSectionIndexTitle(int index)
{
    ensureLoaded();
    if (index < 0 || index >= static_cast<int>(m_indexTitles.size()))
        return false;
    auto alive = keepAlive();
    auto dataSource = m_dataSource.lock();
    if (!dataSource)
        return false;
    // Copied: the data source may reload the table while it answers.
    const std::string title = m_indexTitles[static_cast<std::size_t>(index)];
    int section = dataSource->tableViewSectionForSectionIndexTitle(*this, title, index);
    if (!sectionAt(section))
        return false;
    gfx::Rect target = rectForSection(section);
    double highest = std::max(0.0, contentSize().height - bounds().height());
    setContentOffset({ contentOffset().x, std::clamp(target.minY(), 0.0, highest) });
    return true;
}

// --- Cells ---

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(
    const std::string& identifier)
{
    auto it = m_reusePool.find(identifier);
    if (it == m_reusePool.end() || it->second.empty())
        return nullptr;
    auto cell = std::move(it->second.back());
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell)
{
    if (m_confirmationRow) {
        if (auto path = indexPathForCell(*cell); path && *path == *m_confirmationRow)
            m_confirmationRow.reset();
    }
    cell->removeFromSuperview();
    if (!cell->reuseIdentifier().empty())
        m_reusePool[cell->reuseIdentifier()].push_back(cell);
}

void TableView::configureEditing(TableViewCell& cell, IndexPath path)
{
    auto dataSource = m_dataSource.lock();
    auto delegate = m_delegate.lock();
    bool canEdit = dataSource && dataSource->tableViewCanEditRowAtIndexPath(*this, path);
    auto style = TableViewCellEditingStyle::None;
    bool indent = false;
    if (canEdit) {
        style = delegate ? delegate->tableViewEditingStyleForRowAtIndexPath(*this, path)
                         : TableViewCellEditingStyle::Delete;
        indent = delegate ? delegate->tableViewShouldIndentWhileEditingRowAtIndexPath(*this, path)
                          : true;
    }
    bool movable
        = m_editing && dataSource && dataSource->tableViewCanMoveRowAtIndexPath(*this, path);
    cell.setEditingState(m_editing, style, indent, movable);
}

void TableView::updateVisibleCells()
{
    if (!m_loaded)
        return;
    gfx::Rect visible = bounds();
    // Cells whose rows left the screen (or the table) go to the pool first, so
    // the rows coming in can reuse them.
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();) {
        gfx::Rect row = isValid(it->first) ? rectForRowAtIndexPath(it->first) : gfx::Rect {};
        if (row.isEmpty() || !row.intersects(visible)) {
            auto cell = it->second;
            it = m_visibleCells.erase(it);
            enqueue(cell);
        } else {
            it->second->setFrame(row);
            ++it;
        }
    }
    auto dataSource = m_dataSource.lock();
    if (!dataSource)
        return;
    auto delegate = m_delegate.lock();
    for (std::size_t index = 0; index < m_sections.size(); ++index) {
        const auto& section = m_sections[index];
        for (std::size_t row = 0; row < section.rowTops.size(); ++row) {
            IndexPath path { static_cast<int>(index), static_cast<int>(row) };
            if (m_visibleCells.contains(path))
                continue;
            gfx::Rect rect = rectForRowAtIndexPath(path);
            if (rect.isEmpty() || !rect.intersects(visible))
                continue;
            auto cell = dataSource->tableViewCellForRowAtIndexPath(*this, path);
            if (!cell)
                throw std::logic_error("the table's data source gave no cell for row "
                    + std::to_string(path.row) + " of section " + std::to_string(path.section));
            cell->setFrame(rect);
            configureEditing(*cell, path);
            cell->setSelected(m_selectedRow == path);
            if (delegate)
                delegate->tableViewWillDisplayCell(*this, *cell, path);
            m_visibleCells[path] = cell;
            addContentView(cell);
        }
    }
}

void TableView::layoutSubviews()
{
    ensureLoaded();
    updateVisibleCells();
}

void TableView::geometryDidChange()
{
    if (!m_loaded)
        return;
    // Scrolling moves the bounds' origin only; wrapped titles change with the width.
    if (bounds().width() != m_sectionEndsWidth)
        sizeSectionEnds();
    layoutSections();
    for (std::size_t index = 0; index < m_sections.size(); ++index) {
        auto& section = m_sections[index];
        if (section.headerView)
            section.headerView->setFrame(rectForHeaderInSection(static_cast<int>(index)));
        if (section.footerView)
            section.footerView->setFrame(rectForFooterInSection(static_cast<int>(index)));
    }
    updateVisibleCells();
}

// --- Row updates ---

void TableView::remapRows(const std::function<std::optional<IndexPath>(IndexPath)>& map)
{
    auto cells = std::move(m_visibleCells);
    m_visibleCells.clear();
    std::optional<IndexPath> confirmation = m_confirmationRow;
    m_confirmationRow.reset();
    for (auto& [path, cell] : cells) {
        if (auto moved = map(path))
            m_visibleCells[*moved] = cell;
        else
            enqueue(cell);
    }
    if (m_selectedRow)
        m_selectedRow = map(*m_selectedRow);
    if (confirmation)
        m_confirmationRow = map(*confirmation);
}

void TableView::checkRowCounts(const std::vector<int>& expected, const char* operation)
{
    auto actual = rowCounts();
    if (actual.size() != expected.size())
        throw std::logic_error(std::string("invalid table update (") + operation
            + "): the data source has " + std::to_string(actual.size()) + " sections, the table "
            + std::to_string(expected.size()));
    for (std::size_t section = 0; section < actual.size(); ++section) {
        if (actual[section] != expected[section])
            throw std::logic_error(std::string("invalid table update (") + operation + "): section "
                + std::to_string(section) + " has " + std::to_string(actual[section])
                + " rows after the update, but " + std::to_string(expected[section])
                + " were expected");
    }
}

bool TableView::takeUpdateUnloaded()
{
    if (m_loaded)
        return false;
    // The table never read its rows, so there are no counts to check the update against and
    // no cells to animate: it reads the data source's present counts as they are.
    reloadData();
    return true;
}

void TableView::recordRowUpdate(RowUpdate update)
{
    if (m_rowUpdates.size() >= rowUpdateHistory)
        m_rowUpdates.erase(m_rowUpdates.begin(),
            m_rowUpdates.end() - static_cast<std::ptrdiff_t>(rowUpdateHistory - 1));
    m_rowUpdates.push_back(std::move(update));
}

void TableView::deleteRowsAtIndexPaths(
    const std::vector<IndexPath>& paths, TableViewRowAnimation animation)
{
    if (takeUpdateUnloaded())
        return;
    auto alive = keepAlive();
    std::vector<IndexPath> deleted = paths;
    std::sort(deleted.begin(), deleted.end());
    deleted.erase(std::unique(deleted.begin(), deleted.end()), deleted.end());
    std::vector<int> expected = rowCounts();
    for (const auto& path : deleted) {
        if (!isValid(path))
            throw std::logic_error("invalid table update: there is no row "
                + std::to_string(path.row) + " in section " + std::to_string(path.section)
                + " to delete");
        --expected[static_cast<std::size_t>(path.section)];
    }
    loadSections();
    checkRowCounts(expected, "delete");
    remapRows([&](IndexPath path) -> std::optional<IndexPath> {
        if (std::binary_search(deleted.begin(), deleted.end(), path))
            return std::nullopt;
        int before = static_cast<int>(std::count_if(deleted.begin(), deleted.end(),
            [&](IndexPath gone) { return gone.section == path.section && gone.row < path.row; }));
        return IndexPath { path.section, path.row - before };
    });
    layoutSections();
    placeSectionViews();
    updateVisibleCells();
    recordRowUpdate({ RowUpdate::Kind::Delete, paths, animation });
}

void TableView::reloadRowsAtIndexPaths(
    const std::vector<IndexPath>& paths, TableViewRowAnimation animation)
{
    if (takeUpdateUnloaded())
        return;
    auto alive = keepAlive();
    std::vector<int> expected = rowCounts();
    for (const auto& path : paths) {
        if (!isValid(path))
            throw std::logic_error("invalid table update: there is no row "
                + std::to_string(path.row) + " in section " + std::to_string(path.section)
                + " to reload");
    }
    loadSections();
    checkRowCounts(expected, "reload");
    for (const auto& path : paths) {
        auto it = m_visibleCells.find(path);
        if (it == m_visibleCells.end())
            continue;
        auto cell = it->second;
        m_visibleCells.erase(it);
        enqueue(cell);
    }
    layoutSections();
    placeSectionViews();
    updateVisibleCells();
    recordRowUpdate({ RowUpdate::Kind::Reload, paths, animation });
}

// --- Selection ---

void TableView::selectRowAtIndexPath(
    IndexPath path, bool animated, TableViewScrollPosition position)
{
    ensureLoaded();
    if (!isValid(path))
        return;
    if (m_selectedRow && *m_selectedRow != path)
        deselectRowAtIndexPath(*m_selectedRow, animated);
    m_selectedRow = path;
    if (auto it = m_visibleCells.find(path); it != m_visibleCells.end())
        it->second->setSelected(true, animated);
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(path, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath path, bool animated)
{
    if (m_selectedRow != path)
        return;
    m_selectedRow.reset();
    if (auto it = m_visibleCells.find(path); it != m_visibleCells.end())
        it->second->setSelected(false, animated);
}

// --- The owner's touches ---

bool TableView::tapRow(IndexPath path)
{
    ensureLoaded();
    if (!isValid(path) || !m_allowsSelection || (m_editing && !m_allowsSelectionDuringEditing))
        return false;
    auto alive = keepAlive();
    auto delegate = m_delegate.lock();
    std::optional<IndexPath> target = path;
    if (delegate)
        target = delegate->tableViewWillSelectRowAtIndexPath(*this, path);
    if (!target || !isValid(*target))
        return false;
    if (m_selectedRow && *m_selectedRow != *target) {
        IndexPath previous = *m_selectedRow;
        deselectRowAtIndexPath(previous);
        if (delegate)
            delegate->tableViewDidDeselectRowAtIndexPath(*this, previous);
    }
    selectRowAtIndexPath(*target);
    if (delegate)
        delegate->tableViewDidSelectRowAtIndexPath(*this, *target);
    return true;
}

bool TableView::tapEditingControl(IndexPath path)
{
    ensureLoaded();
    if (!m_editing || !isValid(path))
        return false;
    auto alive = keepAlive();
    auto cell = cellForRowAtIndexPath(path);
    if (!cell || cell->editingStyle() == TableViewCellEditingStyle::None)
        return false;
    if (cell->editingStyle() == TableViewCellEditingStyle::Insert) {
        hideDeleteConfirmation();
        if (auto dataSource = m_dataSource.lock())
            dataSource->tableViewCommitEditingStyle(*this, TableViewCellEditingStyle::Insert, path);
        return true;
    }
    // A second tap on the control of the confirming row takes the confirmation back.
    if (m_confirmationRow == path) {
        hideDeleteConfirmation();
        return true;
    }
    hideDeleteConfirmation();
    std::string title = "Delete";
    if (auto delegate = m_delegate.lock()) {
        if (auto custom
            = delegate->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, path))
            title = *custom;
    }
    m_confirmationRow = path;
    cell->setShowingDeleteConfirmation(true, title);
    return true;
}

void TableView::hideDeleteConfirmation()
{
    if (!m_confirmationRow)
        return;
    if (auto it = m_visibleCells.find(*m_confirmationRow); it != m_visibleCells.end())
        it->second->setShowingDeleteConfirmation(false);
    m_confirmationRow.reset();
}

bool TableView::tapDeleteConfirmation()
{
    if (!m_confirmationRow)
        return false;
    auto alive = keepAlive();
    IndexPath path = *m_confirmationRow;
    hideDeleteConfirmation();
    if (auto dataSource = m_dataSource.lock())
        dataSource->tableViewCommitEditingStyle(*this, TableViewCellEditingStyle::Delete, path);
    return true;
}

foundation::Result<IndexPath> TableView::moveRow(IndexPath from, IndexPath proposed)
{
    ensureLoaded();
    auto dataSource = m_dataSource.lock();
    if (!m_editing)
        return foundation::Result<IndexPath>::failure("the table is not in editing mode");
    if (!isValid(from) || !dataSource || !dataSource->tableViewCanMoveRowAtIndexPath(*this, from))
        return foundation::Result<IndexPath>::failure("the row cannot be moved");
    auto isPlace = [this, from](IndexPath path) {
        const Section* section = sectionAt(path.section);
        if (!section || path.row < 0)
            return false;
        // A row dropped in another section may also go after its last row.
        return path.section == from.section ? path.row < section->rows : path.row <= section->rows;
    };
    if (!isPlace(proposed))
        return foundation::Result<IndexPath>::failure(
            "the proposed position lies outside the table");
    auto alive = keepAlive();
    IndexPath target = proposed;
    if (auto delegate = m_delegate.lock())
        target = delegate->tableViewTargetIndexPathForMoveFromRowAtIndexPath(*this, from, proposed);
    if (!isPlace(target))
        return foundation::Result<IndexPath>::failure(
            "the delegate chose a position outside the table");
    hideDeleteConfirmation();
    if (target == from)
        return target;
    // The table shows the row at its new place before the data source hears of it.
    remapRows([from, target](IndexPath path) -> std::optional<IndexPath> {
        if (path == from)
            return target;
        if (path.section == from.section && path.row > from.row)
            --path.row;
        if (path.section == target.section && path.row >= target.row)
            ++path.row;
        return path;
    });
    dataSource->tableViewMoveRowAtIndexPath(*this, from, target);
    loadSections();
    layoutSections();
    placeSectionViews();
    updateVisibleCells();
    return target;
}

gfx::Rect TableView::rectForEditingControl(IndexPath path)
{
    gfx::Rect row = rectForRowAtIndexPath(path);
    if (row.isEmpty())
        return {};
    return { row.x(), row.y(), TableViewCell::editControlWidth, row.height() };
}

gfx::Rect TableView::rectForDeleteConfirmation(IndexPath path)
{
    gfx::Rect row = rectForRowAtIndexPath(path);
    auto cell = cellForRowAtIndexPath(path);
    if (row.isEmpty() || !cell || !cell->showingDeleteConfirmation())
        return {};
    double width = TableTextLayout::deleteConfirmationWidth(cell->deleteConfirmationTitle());
    return { row.maxX() - 10 - width, row.y() + (row.height() - confirmationHeight) / 2, width,
        confirmationHeight };
}

bool TableView::touchBegan(gfx::Point)
{
    return true;
}

void TableView::touchEnded(gfx::Point location)
{
    if (!pointInside(location))
        return;
    if (m_confirmationRow) {
        // While a deletion waits for confirmation, any other tap takes it back.
        if (rectForDeleteConfirmation(*m_confirmationRow).contains(location))
            tapDeleteConfirmation();
        else
            hideDeleteConfirmation();
        return;
    }
    if (auto title = sectionIndexTitleAtPoint(location)) {
        tapSectionIndexTitle(*title);
        return;
    }
    auto path = indexPathForRowAtPoint(location);
    if (!path)
        return;
    if (m_editing && rectForEditingControl(*path).contains(location) && tapEditingControl(*path))
        return;
    tapRow(*path);
}

std::vector<TableView::ShownSection> TableView::shownSections() const
{
    std::vector<ShownSection> shown;
    shown.reserve(m_sections.size());
    for (const auto& section : m_sections)
        shown.push_back({ section.headerTitle, section.footerTitle, section.rows });
    return shown;
}

std::shared_ptr<TableViewCell> TableView::shownCell(IndexPath path) const
{
    auto it = m_visibleCells.find(path);
    return it != m_visibleCells.end() ? it->second : nullptr;
}

} // namespace ui
