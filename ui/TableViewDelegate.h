#pragma once

// What a table view tells and asks about its rows' looks and behaviour. Every
// method is optional; the defaults are the table's own.

#include "ui/Forward.h"
#include "ui/IndexPath.h"
#include "ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;

    // Heights; nothing means the table's standard height.
    virtual std::optional<double> tableViewHeightForRowAtIndexPath(TableView&, IndexPath)
    {
        return std::nullopt;
    }
    virtual std::optional<double> tableViewHeightForHeaderInSection(TableView&, int)
    {
        return std::nullopt;
    }
    virtual std::optional<double> tableViewHeightForFooterInSection(TableView&, int)
    {
        return std::nullopt;
    }
    // Views shown instead of the section's header or footer title.
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, int)
    {
        return nullptr;
    }
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView&, int)
    {
        return nullptr;
    }

    virtual TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(TableView&, IndexPath)
    {
        return TableViewCellEditingStyle::Delete;
    }
    // The title of the button that confirms a deletion; nothing means "Delete".
    virtual std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
        TableView&, IndexPath)
    {
        return std::nullopt;
    }
    virtual bool tableViewShouldIndentWhileEditingRowAtIndexPath(TableView&, IndexPath)
    {
        return true;
    }
    // Where a row being dragged from `from` goes when dropped at `proposed`.
    virtual IndexPath tableViewTargetIndexPathForMoveFromRowAtIndexPath(
        TableView&, IndexPath /*from*/, IndexPath proposed)
    {
        return proposed;
    }

    // The row the owner's tap selects; nothing refuses the selection.
    virtual std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(TableView&, IndexPath path)
    {
        return path;
    }
    virtual void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath) { }
    virtual void tableViewDidDeselectRowAtIndexPath(TableView&, IndexPath) { }
    virtual void tableViewWillDisplayCell(TableView&, TableViewCell&, IndexPath) { }
};

} // namespace ui
