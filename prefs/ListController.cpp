/*
 * Runs a settings page as a grouped table over one flat vector of specifiers. layout() derives
 * sections and index paths on demand and keeps them until the vector changes; each change drops
 * them before the table is told. The table then asks the data source methods, which answer from
 * that layout, while taps arrive through the delegate methods and end in a bound action or a
 * detail page. The table exists only after loadView(), so earlier list changes just alter the
 * vector.
 */
#include "prefs/ListController.h"

#include "device/Device.h"
#include "device/Process.h"
#include "prefs/ControllerFactory.h"
#include "prefs/SetupController.h"
#include "prefs/Specifier.h"
#include "prefs/SpecifierList.h"
#include "prefs/TableCell.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace prefs {

namespace {

[[noreturn]] void throwUnbound(
    const ListController& page, const char* kind, const std::string& selector)
{
    throw std::logic_error(page.className() + " has no " + kind + " bound to \"" + selector + "\"");
}

} // namespace

ListController::ListController(std::string_view className)
    : ViewController(className)
{
}

ListController::~ListController() = default;

// shared_from_this() needs a shared_ptr that already owns the page, so nothing that reaches
// self(), such as setSpecifiers() with an untargeted specifier, may run in the constructor.
std::shared_ptr<ListController> ListController::self()
{
    return std::static_pointer_cast<ListController>(shared_from_this());
}

// --- Specifiers ---

void ListController::setSpecifier(std::shared_ptr<Specifier> specifier)
{
    // The row that opened the page names it until the page names itself, so a page
    // opened from a row labelled "Privacy" comes on screen titled "Privacy".
    bool untitled = title().empty() && navigationItem()->title().empty();
    if (specifier && untitled && !specifier->label().empty())
        setTitle(specifier->label());
    ViewController::setSpecifier(std::move(specifier));
}

void ListController::setSpecifiers(Specifiers specifiers)
{
    for (auto& specifier : specifiers) {
        // A target set beforehand is kept, so a list may mix specifiers that answer to different
        // objects. Entries must not be null, as each is dereferenced here.
        if (!specifier->target())
            specifier->setTarget(self());
    }
    m_specifiers = std::move(specifiers);
    specifiersChanged();
    if (m_table)
        m_table->reloadData();
}

std::optional<std::string> ListController::bundlePath() const
{
    if (m_bundlePath)
        return m_bundlePath;
    return ControllerFactory::current().bundlePathOf(objectClass());
}

foundation::Result<ListController::Specifiers> ListController::loadSpecifiersFromPlistName(
    std::string_view name)
{
    auto folder = bundlePath();
    if (!folder)
        return foundation::Error { className() + " has no bundle folder to read the list "
            + std::string(name) + " from" };
    auto list
        = SpecifierList::load(device::Process::current().device().fileSystem(), *folder, name);
    if (!list)
        return list.error();
    Specifiers specifiers = list->specifiers();
    // Unlike setSpecifiers(), this sets the target on every entry without looking at one it may
    // already have.
    for (auto& specifier : specifiers)
        specifier->setTarget(self());
    return specifiers;
}

std::shared_ptr<Specifier> ListController::specifierForID(std::string_view identifier) const
{
    for (const auto& specifier : m_specifiers) {
        if (specifier->identifier() == identifier)
            return specifier;
    }
    return nullptr;
}

// Finds the specifier by its address: a different object with the same identifier gives no index.
std::optional<std::size_t> ListController::indexOfSpecifier(const Specifier& specifier) const
{
    const auto& places = layout().places;
    auto found = places.find(&specifier);
    if (found == places.end())
        return std::nullopt;
    return found->second.index;
}

void ListController::addSpecifier(std::shared_ptr<Specifier> specifier, bool animated)
{
    insertSpecifier(std::move(specifier), m_specifiers.size(), animated);
}

void ListController::insertSpecifier(std::shared_ptr<Specifier> specifier, std::size_t index, bool)
{
    if (!specifier->target())
        specifier->setTarget(self());
    // An index past the end means append: with three specifiers, 9 becomes 3. This also keeps the
    // iterator arithmetic below in range.
    index = std::min(index, m_specifiers.size());
    m_specifiers.insert(
        m_specifiers.begin() + static_cast<std::ptrdiff_t>(index), std::move(specifier));
    specifiersChanged();
    // The table has no row insertion of its own: it reads everything again.
    if (m_table)
        m_table->reloadData();
}

bool ListController::removeSpecifier(const Specifier& specifier, bool animated)
{
    auto index = indexOfSpecifier(specifier);
    if (!index)
        return false;
    // Has to come before the erase: the table must have counted the rows with this one still
    // present, or the deletion reported later would not fit what it knows.
    settleTable();
    // Taken from the old layout, since deleteRowsAtIndexPaths() wants the row's place before the
    // removal. A group yields no path.
    auto path = indexPathForSpecifier(specifier);
    // The caller's reference may point at an object that only the list owns, so a second owner
    // keeps it alive past the erase for the kind check below.
    auto keep = m_specifiers[*index];
    m_specifiers.erase(m_specifiers.begin() + static_cast<std::ptrdiff_t>(*index));
    specifiersChanged();
    if (!m_table)
        return true;
    if (keep->cellKind() == CellKind::Group)
        m_table->reloadData(); // its rows join the section before
    else if (path)
        m_table->deleteRowsAtIndexPaths({ *path }, rowAnimation(animated));
    return true;
}

bool ListController::removeSpecifierID(std::string_view identifier, bool animated)
{
    auto specifier = specifierForID(identifier);
    return specifier && removeSpecifier(*specifier, animated);
}

void ListController::reloadSpecifier(const Specifier& specifier, bool animated)
{
    if (!m_table || !indexOfSpecifier(specifier))
        return;
    settleTable();
    // A group has no row of its own; its label and footer text belong to the section, so the whole
    // table is read again.
    if (specifier.cellKind() == CellKind::Group) {
        m_table->reloadData();
        return;
    }
    if (auto path = indexPathForSpecifier(specifier))
        m_table->reloadRowsAtIndexPaths({ *path }, rowAnimation(animated));
}

// True says that the page has such a specifier, not that anything was redrawn: before the view is
// loaded the reload does nothing and the answer is still true.
bool ListController::reloadSpecifierID(std::string_view identifier, bool animated)
{
    auto specifier = specifierForID(identifier);
    if (!specifier)
        return false;
    reloadSpecifier(*specifier, animated);
    return true;
}

void ListController::reloadSpecifiers()
{
    specifiersChanged();
    if (m_table)
        m_table->reloadData();
}

void ListController::settleTable()
{
    if (m_table)
        m_table->numberOfSections();
}

ui::TableViewRowAnimation ListController::rowAnimation(bool animated) const
{
    return animated ? ui::TableViewRowAnimation::Fade : ui::TableViewRowAnimation::None;
}

// --- The table ---

void ListController::loadView()
{
    gfx::Size size = contentSize();
    m_table = ui::TableView::create({ 0, 0, size.width, size.height }, ui::TableViewStyle::Grouped);
    auto page = self();
    m_table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(page));
    m_table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(page));
    setView(m_table);

    // A strong pointer in the callback would form a cycle: the page owns the subscription, which
    // would own the page, and neither would be freed.
    std::weak_ptr<ListController> weakPage = page;
    m_returnKeySubscription = device::Process::current().notificationCenter().addObserver(
        TableCell::returnKeyPressedNotification, [weakPage](const device::Notification& note) {
            auto page = weakPage.lock();
            if (!page || !page->m_table)
                return;
            for (const auto& cell : page->m_table->visibleCells()) {
                auto* tableCell = dynamic_cast<TableCell*>(cell.get());
                // The sender is compared as a bare address, so the cell is first cast to
                // TableCell; a pointer to a base class could hold a different address for the same
                // object.
                if (tableCell != nullptr && static_cast<const void*>(tableCell) == note.sender) {
                    page->_returnKeyPressed(note);
                    return;
                }
            }
        });
}

std::shared_ptr<ui::TableView> ListController::table()
{
    view();
    return m_table;
}

// Walks the flat list once: a group opens a section, and any other specifier joins the latest one.
// For row A, group G, row B, row C, section 0 has no group and holds A, and section 1 is headed by
// G; B gets flat index 2 and the path section 1, row 0. The returned reference is valid until the
// next specifiersChanged().
const ListController::Layout& ListController::layout() const
{
    if (m_layout)
        return *m_layout;
    Layout built;
    for (std::size_t index = 0; index < m_specifiers.size(); ++index) {
        const auto& specifier = m_specifiers[index];
        Place place { index, std::nullopt };
        if (specifier->cellKind() == CellKind::Group) {
            built.sections.push_back({ specifier, {} });
        } else {
            // Rows ahead of the first group still need a section; an empty list gets none at all.
            if (built.sections.empty())
                built.sections.push_back({ nullptr, {} });
            auto& rows = built.sections.back().rows;
            place.path = ui::IndexPath { static_cast<int>(built.sections.size() - 1),
                static_cast<int>(rows.size()) };
            rows.push_back(specifier);
        }
        // A specifier listed twice answers its first place.
        built.places.try_emplace(specifier.get(), place);
    }
    m_layout = std::move(built);
    return *m_layout;
}

const ListController::Section* ListController::sectionAt(int index) const
{
    const auto& sections = layout().sections;
    if (index < 0 || index >= static_cast<int>(sections.size()))
        return nullptr;
    return &sections[static_cast<std::size_t>(index)];
}

std::optional<ui::IndexPath> ListController::indexPathForSpecifier(const Specifier& specifier) const
{
    const auto& places = layout().places;
    auto found = places.find(&specifier);
    // No path has two causes: the specifier is not on this page, or it is a group.
    // indexOfSpecifier() tells them apart, as it answers for groups too.
    return found != places.end() ? found->second.path : std::nullopt;
}

std::shared_ptr<Specifier> ListController::specifierAtIndexPath(ui::IndexPath path) const
{
    const Section* section = sectionAt(path.section);
    if (!section)
        return nullptr;
    const auto& rows = section->rows;
    if (path.row < 0 || path.row >= static_cast<int>(rows.size()))
        return nullptr;
    return rows[static_cast<std::size_t>(path.row)];
}

std::shared_ptr<TableCell> ListController::cachedCellForSpecifier(const Specifier& specifier)
{
    if (!m_table)
        return nullptr;
    auto path = indexPathForSpecifier(specifier);
    if (!path)
        return nullptr;
    return std::dynamic_pointer_cast<TableCell>(m_table->cellForRowAtIndexPath(*path));
}

std::shared_ptr<TableCell> ListController::cachedCellForSpecifierID(std::string_view identifier)
{
    auto specifier = specifierForID(identifier);
    return specifier ? cachedCellForSpecifier(*specifier) : nullptr;
}

int ListController::numberOfSectionsInTableView(ui::TableView&)
{
    return static_cast<int>(layout().sections.size());
}

int ListController::tableViewNumberOfRowsInSection(ui::TableView&, int section)
{
    const Section* found = sectionAt(section);
    return found ? static_cast<int>(found->rows.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> ListController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path)
{
    auto specifier = specifierAtIndexPath(path);
    if (!specifier)
        return nullptr;
    // The reuse identifier depends on the cell kind, so a recycled cell fits the row. It may still
    // show another specifier, hence the refresh below.
    auto cell = std::dynamic_pointer_cast<TableCell>(table.dequeueReusableCellWithIdentifier(
        TableCell::reuseIdentifierFor(specifier->cellKind())));
    if (!cell)
        cell = std::make_shared<TableCell>(specifier->cellKind());
    cell->setSpecifier(specifier);
    cell->refreshCellContentsWithSpecifier(*specifier);
    return cell;
}

std::optional<std::string> ListController::tableViewTitleForHeaderInSection(
    ui::TableView&, int section)
{
    const Section* found = sectionAt(section);
    if (!found)
        return std::nullopt;
    const auto& group = found->group;
    if (!group || group->label().empty())
        return std::nullopt;
    return group->label();
}

std::optional<std::string> ListController::tableViewTitleForFooterInSection(
    ui::TableView&, int section)
{
    const Section* found = sectionAt(section);
    if (!found)
        return std::nullopt;
    const auto& group = found->group;
    if (!group)
        return std::nullopt;
    return group->property(Specifier::footerTextKey).asString();
}

// Returning the path lets the selection go on to tableViewDidSelectRowAtIndexPath(); returning
// nothing stops it. Only buttons and links get through, since they alone act on being selected.
std::optional<ui::IndexPath> ListController::tableViewWillSelectRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path)
{
    auto specifier = specifierAtIndexPath(path);
    if (!specifier)
        return std::nullopt;
    switch (specifier->cellKind()) {
    case CellKind::Button:
    case CellKind::Link:
        return path;
    case CellKind::EditText:
    case CellKind::SecureEditText:
        // A tap on a field's row gives the field the keyboard.
        if (auto cell = std::dynamic_pointer_cast<TableCell>(table.cellForRowAtIndexPath(path)))
            cell->textField()->becomeFirstResponder();
        return std::nullopt;
    case CellKind::Switch:
    case CellKind::StaticText:
    case CellKind::Group:
        return std::nullopt;
    }
    return std::nullopt;
}

// An action wins over a detail class, so a link with both only runs its action. A button without
// an action is merely deselected.
void ListController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    auto specifier = specifierAtIndexPath(path);
    table.deselectRowAtIndexPath(path, true);
    if (!specifier)
        return;
    // The action may close this page and drop its last other owner, so this pointer holds the page
    // until the call returns.
    auto keep = self();
    if (!specifier->action().empty())
        performAction(*specifier);
    else if (specifier->cellKind() == CellKind::Link)
        showDetailOfSpecifier(specifier);
}

// --- Bindings ---

void ListController::bindGetter(std::string selector, Getter getter)
{
    m_getters.insert_or_assign(std::move(selector), std::move(getter));
}

void ListController::bindSetter(std::string selector, Setter setter)
{
    m_setters.insert_or_assign(std::move(selector), std::move(setter));
}

void ListController::bindAction(std::string selector, Action action)
{
    m_actions.insert_or_assign(std::move(selector), std::move(action));
}

// Without a getter the specifier answers for itself. With one, null falls back on the default
// property: a getter answering null with a default of true gives true.
foundation::Value ListController::readPreferenceValue(Specifier& specifier)
{
    if (specifier.getter().empty())
        return specifier.ownValue();
    auto found = m_getters.find(specifier.getter());
    if (found == m_getters.end())
        throwUnbound(*this, "getter", specifier.getter());
    // Runs a copy, because the getter may bind its own name again, which would replace the
    // function in the map while it is still executing.
    auto getter = found->second;
    foundation::Value value = getter(specifier);
    if (value.isNull())
        return specifier.property(Specifier::defaultKey);
    return value;
}

void ListController::setPreferenceValue(const foundation::Value& value, Specifier& specifier)
{
    if (specifier.setter().empty()) {
        specifier.setProperty(Specifier::valueKey, value);
        return;
    }
    auto found = m_setters.find(specifier.setter());
    if (found == m_setters.end())
        throwUnbound(*this, "setter", specifier.setter());
    auto setter = found->second;
    setter(value, specifier);
}

void ListController::performAction(Specifier& specifier)
{
    if (specifier.action().empty())
        return;
    auto found = m_actions.find(specifier.action());
    if (found == m_actions.end())
        throwUnbound(*this, "action", specifier.action());
    auto action = found->second;
    action(specifier);
}

bool ListController::showDetailOfSpecifier(const std::shared_ptr<Specifier>& specifier)
{
    const std::string& className = specifier->detailControllerClass();
    if (className.empty())
        return false;
    auto made = ControllerFactory::current().make(className);
    if (!made)
        return false;
    auto page = self();
    auto root = rootController();

    if (auto wrapper = std::dynamic_pointer_cast<SetupController>(made)) {
        wrapper->setParentController(page);
        wrapper->setSpecifier(specifier);
        // The wrapper gets its parent and specifier before its first page is loaded, and is
        // presented only if that load succeeds, so a failed one never appears.
        if (!wrapper->loadFirstPage(contentSize()))
            return false;
        std::shared_ptr<ui::ViewController> presenter = root;
        if (!presenter)
            presenter = page;
        presenter->presentViewController(wrapper, true);
        return true;
    }

    auto detail = std::dynamic_pointer_cast<ViewController>(made);
    if (!detail)
        return false;
    // Runs ahead of setSpecifier() so that a title the page gives itself here is already in place;
    // otherwise an untitled list page would take the label of the row.
    detail->initForContentSize(contentSize());
    detail->setSpecifier(specifier);
    pushController(detail, true);
    return true;
}

void ListController::_returnKeyPressed(const device::Notification&)
{
}

} // namespace prefs
