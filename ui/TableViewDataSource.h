#pragma once

// What a table view asks for its content: sections, rows and their cells,
// titles, and whether rows can be edited and moved. The two row methods are
// required; the others have the table's defaults (one section, no titles, rows
// editable but not movable).

#include "ui/Forward.h"
#include "ui/IndexPath.h"
#include "ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int tableViewNumberOfRowsInSection(TableView&, int section) = 0;
    // A cell for the row, reused (TableView::dequeueReusableCellWithIdentifier)
    // or new. Answering no cell is a programming error, as on the phone.
    virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath)
        = 0;
    virtual std::optional<std::string> tableViewTitleForHeaderInSection(TableView&, int)
    {
        return std::nullopt;
    }
    virtual std::optional<std::string> tableViewTitleForFooterInSection(TableView&, int)
    {
        return std::nullopt;
    }
    // The titles of the index along the right edge; none shows no index.
    virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView&) { return {}; }
    // The section a tap on the index title at that position goes to; by default the section
    // of the same position. An answer that is no section goes nowhere.
    virtual int tableViewSectionForSectionIndexTitle(TableView&, const std::string&, int index)
    {
        return index;
    }

    virtual bool tableViewCanEditRowAtIndexPath(TableView&, IndexPath) { return true; }
    // A row shows a reorder control in editing mode only when this says so.
    virtual bool tableViewCanMoveRowAtIndexPath(TableView&, IndexPath) { return false; }
    // The owner confirmed a deletion (or an insertion) of the row; the data
    // source changes its data and tells the table (deleteRowsAtIndexPaths...).
    virtual void tableViewCommitEditingStyle(TableView&, TableViewCellEditingStyle, IndexPath) { }
    // The owner dropped a row at a new position; the table already shows it there.
    virtual void tableViewMoveRowAtIndexPath(TableView&, IndexPath /*from*/, IndexPath /*to*/) { }
};

} // namespace ui
