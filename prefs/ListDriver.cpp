/*
 * Finds a row on the front list page by name, works it as a finger would and reports the outcome
 * with a message. Both tapSpecifier() and setSwitch() begin with findRow(), which fills a Row with
 * the page, specifier, path and on-screen cell, and they go on only when it succeeds. The touch
 * then goes to the table or the switch, so the page reacts through its usual delegate methods.
 */
#include "prefs/ListDriver.h"

#include "prefs/ListController.h"
#include "prefs/Specifier.h"
#include "prefs/TableCell.h"
#include "ui/Application.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace prefs {

// Filled step by step by findRow(), so a failure can leave the later members unset. The shared
// pointers keep page, specifier and cell alive even if a tap closes the page.
struct ListDriver::Row {
    std::shared_ptr<ListController> page;
    std::shared_ptr<Specifier> specifier;
    ui::IndexPath path;
    std::shared_ptr<TableCell> cell;
};

namespace {

ListDriver::Result success(std::string message)
{
    return { true, std::move(message) };
}

ListDriver::Result failure(std::string message)
{
    return { false, std::move(message) };
}

} // namespace

ListDriver::ListDriver()
    : m_application(ui::Application::shared())
{
}

// Only a reference is kept, so the application must outlive the driver.
ListDriver::ListDriver(ui::Application& application)
    : m_application(application)
{
}

std::shared_ptr<ListController> ListDriver::frontListController() const
{
    auto window = m_application.keyWindow();
    if (!window)
        window = m_application.topWindow();
    if (!window)
        return nullptr;
    return std::dynamic_pointer_cast<ListController>(window->frontViewController());
}

ListDriver::Result ListDriver::findRow(const std::string& name, Row& row) const
{
    if (m_application.topPanel())
        return failure("an alert or sheet covers the screen");
    row.page = frontListController();
    if (!row.page)
        return failure("no list page is in front");
    row.specifier = row.page->specifierForID(name);
    if (!row.specifier) {
        // Labels are tried only when no identifier matches, and groups are skipped, so a section
        // header with the same text as a row does not hide it.
        for (const auto& specifier : row.page->specifiers()) {
            if (specifier->cellKind() != CellKind::Group && specifier->label() == name) {
                row.specifier = specifier;
                break;
            }
        }
    }
    if (!row.specifier)
        return failure("the page " + row.page->className() + " has no row \"" + name + "\"");
    auto path = row.page->indexPathForSpecifier(*row.specifier);
    if (!path)
        return failure("\"" + name + "\" is a group, not a row");
    row.path = *path;
    auto table = row.page->table();
    // The order matters: the table is laid out, then scrolled, and only then is the cell asked
    // for, because a row off screen has none.
    table->layoutIfNeeded();
    table->scrollToRowAtIndexPath(row.path, ui::TableViewScrollPosition::None);
    row.cell = row.page->cachedCellForSpecifier(*row.specifier);
    if (!row.cell)
        return failure("the row \"" + name + "\" cannot be brought on screen");
    return success({});
}

ListDriver::Result ListDriver::tapSpecifier(const std::string& name)
{
    Row row;
    if (auto found = findRow(name, row); !found)
        return found;
    auto keep = row.page;
    const auto kind = row.specifier->cellKind();
    // These two kinds are refused below in any case, so their own message is not masked by one
    // about reach.
    if (kind != CellKind::Switch && kind != CellKind::StaticText) {
        // A finger touches the row's middle: it must be able to reach it there.
        gfx::Point spot;
        if (auto reached = ui::Driver(m_application).reach(*row.cell, spot); !reached)
            return failure("the row \"" + name + "\" cannot be tapped: " + reached.message);
    }
    switch (kind) {
    case CellKind::Switch:
        return failure("\"" + name + "\" is a switch: flip it instead");
    case CellKind::StaticText:
        return failure("\"" + name + "\" is a static row and takes no taps");
    case CellKind::Group:
        return failure("\"" + name + "\" is a group, not a row");
    case CellKind::EditText:
    case CellKind::SecureEditText:
        row.page->table()->tapRow(row.path);
        // The page refuses to select a field's row and focuses the field instead, so success is
        // judged by the keyboard and not by what tapRow() answers.
        if (!row.cell->textField()->isFirstResponder())
            return failure("the field of \"" + name + "\" did not take the keyboard");
        return success("the field \"" + name + "\" has the keyboard");
    case CellKind::Button:
    case CellKind::Link:
        if (!row.page->table()->tapRow(row.path))
            return failure("the row \"" + name + "\" takes no taps");
        return success("tapped the row \"" + name + "\"");
    }
    return failure("unknown row kind");
}

ListDriver::Result ListDriver::setSwitch(const std::string& name, bool on)
{
    Row row;
    if (auto found = findRow(name, row); !found)
        return found;
    auto toggle = row.cell->control();
    if (!toggle)
        return failure("\"" + name + "\" is not a switch");
    auto keep = row.page;
    return ui::Driver(m_application).setSwitch(*toggle, on);
}

} // namespace prefs
