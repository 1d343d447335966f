#pragma once

// A table's data source and delegate made from a list of sections, each with its titles and
// rows; a row is a function that makes its cell, with its editing style.

#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rendertest {

class TableContent : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    struct Row {
        std::function<std::shared_ptr<ui::TableViewCell>()> make;
        ui::TableViewCellEditingStyle editing { ui::TableViewCellEditingStyle::Delete };
        bool movable { false };
    };
    struct Section {
        std::optional<std::string> header;
        std::optional<std::string> footer;
        std::vector<Row> rows;
    };

    explicit TableContent(std::vector<Section> sections)
        : m_sections(std::move(sections))
    {
    }

    int numberOfSectionsInTableView(ui::TableView&) override
    {
        return static_cast<int>(m_sections.size());
    }
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override
    {
        return static_cast<int>(at(section).rows.size());
    }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(
        ui::TableView&, ui::IndexPath path) override
    {
        return row(path).make();
    }
    std::optional<std::string> tableViewTitleForHeaderInSection(
        ui::TableView&, int section) override
    {
        return at(section).header;
    }
    std::optional<std::string> tableViewTitleForFooterInSection(
        ui::TableView&, int section) override
    {
        return at(section).footer;
    }
    bool tableViewCanMoveRowAtIndexPath(ui::TableView&, ui::IndexPath path) override
    {
        return row(path).movable;
    }
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(
        ui::TableView&, ui::IndexPath path) override
    {
        return row(path).editing;
    }

private:
    const Section& at(int section) const
    {
        return m_sections.at(static_cast<std::size_t>(section));
    }
    const Row& row(ui::IndexPath path) const
    {
        return at(path.section).rows.at(static_cast<std::size_t>(path.row));
    }

    std::vector<Section> m_sections;
};

} // namespace rendertest
