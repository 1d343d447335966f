#pragma once

// A list page (the phone's PSListController): a grouped table built from a
// flat list of specifiers, where each group specifier starts a section (its
// label the header, its "footerText" the footer) and every other specifier is
// a row.
//
// A page binds the selector names its specifier lists use to its own code,
// once, usually in initForContentSize():
//
// clang-format off
//     bind("isEnabled:", [this](prefs::Specifier&) -> foundation::Value { ... });
//     bind("setEnabled:specifier:", [this](const foundation::Value& value, prefs::Specifier&) { ... });
//     bind("resetEverything", [this] { ... });
//     if (auto list = loadSpecifiersFromPlistName("Root"))
//         setSpecifiers(*list);
// clang-format on
//
// A switch shows the boolean reading of its getter's answer and calls its
// setter with a boolean when flipped; a text field shows its getter's text
// and calls its setter when editing ends and when return is pressed (the
// page hears the return key in _returnKeyPressed()); a button calls its
// action with the specifier; a link calls its action when it has one, else
// opens its detail class: a page is pushed on the root controller, a setup
// wrapper is presented over it. A selector named by a specifier but not
// bound by the page is a programming error (std::logic_error), as an
// unrecognised selector raises on the phone.
//
// Ownership: the page owns its specifiers and its table; the table holds the
// page weakly as data source and delegate.

#include "device/NotificationCenter.h"
#include "foundation/Result.h"
#include "foundation/Value.h"
#include "prefs/ViewController.h"
#include "ui/IndexPath.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace prefs {

class ListController : public ViewController,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate {
public:
    using Specifiers = std::vector<std::shared_ptr<Specifier>>;
    using Getter = std::function<foundation::Value(Specifier&)>;
    using Setter = std::function<void(const foundation::Value&, Specifier&)>;
    using Action = std::function<void(Specifier&)>;

    explicit ListController(std::string_view className = "PSListController");
    ~ListController() override;

    // Also titles the page after the specifier's label when the page has no
    // title of its own yet (neither its title nor its navigation item's); a
    // title the page sets later replaces it.
    void setSpecifier(std::shared_ptr<Specifier> specifier) override;

    // --- Specifiers ---
    const Specifiers& specifiers() const { return m_specifiers; }
    // Shows these specifiers; those without a target get this page.
    void setSpecifiers(Specifiers specifiers);
    // Reads <bundle folder>/<name>.plist into new specifiers targeting this
    // page (they are not shown until set). A missing folder or file, or a
    // malformed list, is an error and gives no specifiers at all.
    foundation::Result<Specifiers> loadSpecifiersFromPlistName(std::string_view name);
    // The folder the page's lists are read from: the one given, else the
    // folder of the bundle its class came with.
    std::optional<std::string> bundlePath() const;
    void setBundlePath(std::string path) { m_bundlePath = std::move(path); }

    // The first specifier with the identifier, or null.
    std::shared_ptr<Specifier> specifierForID(std::string_view identifier) const;
    std::optional<std::size_t> indexOfSpecifier(const Specifier& specifier) const;
    void addSpecifier(std::shared_ptr<Specifier> specifier, bool animated = false);
    // Inserts at the index of the flat list (clamped to its end).
    void insertSpecifier(
        std::shared_ptr<Specifier> specifier, std::size_t index, bool animated = false);
    // False when the page does not have the specifier.
    bool removeSpecifier(const Specifier& specifier, bool animated = false);
    bool removeSpecifierID(std::string_view identifier, bool animated = false);
    // Shows the specifier again in its row (its cell is refreshed anew).
    void reloadSpecifier(const Specifier& specifier, bool animated = false);
    bool reloadSpecifierID(std::string_view identifier, bool animated = false);
    // Rebuilds the whole table.
    void reloadSpecifiers();

    // --- The table ---
    std::shared_ptr<ui::TableView> table();
    std::optional<ui::IndexPath> indexPathForSpecifier(const Specifier& specifier) const;
    std::shared_ptr<Specifier> specifierAtIndexPath(ui::IndexPath path) const;
    // The cell showing the specifier now; null when its row is not on screen
    // (or the page's view was never loaded).
    std::shared_ptr<TableCell> cachedCellForSpecifier(const Specifier& specifier);
    std::shared_ptr<TableCell> cachedCellForSpecifierID(std::string_view identifier);

    // --- Bindings by selector name ---
    // A getter takes the specifier and answers a value; a setter takes the
    // new value and the specifier; an action takes the specifier, or
    // nothing. Binding a name again replaces the former binding.
    template <class Function> void bind(std::string selector, Function function);
    void bindGetter(std::string selector, Getter getter);
    void bindSetter(std::string selector, Setter setter);
    void bindAction(std::string selector, Action action);

    // The specifier's value through its getter (its "default" when the
    // getter answers null), or the specifier's own value without a getter.
    foundation::Value readPreferenceValue(Specifier& specifier);
    // Calls the specifier's setter, or keeps the value in the specifier.
    void setPreferenceValue(const foundation::Value& value, Specifier& specifier);
    // Calls the specifier's action; nothing for a specifier without one.
    void performAction(Specifier& specifier);
    // Opens the link's detail page (see above); false when there is none to
    // open: no detail class, a class that makes no controller, or a setup
    // wrapper without a first page.
    bool showDetailOfSpecifier(const std::shared_ptr<Specifier>& specifier);

    // The return key was pressed in a text field of this page; the
    // notification is TableCell's. Nothing by default.
    virtual void _returnKeyPressed(const device::Notification& notification);

    // --- Table data source and delegate ---
    int numberOfSectionsInTableView(ui::TableView&) override;
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(
        ui::TableView&, ui::IndexPath path) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView&, int) override;
    std::optional<std::string> tableViewTitleForFooterInSection(ui::TableView&, int) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return false; }
    std::optional<ui::IndexPath> tableViewWillSelectRowAtIndexPath(
        ui::TableView&, ui::IndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;

protected:
    void loadView() override;

private:
    struct Section {
        std::shared_ptr<Specifier> group; // null for rows before the first group
        Specifiers rows;
    };
    // Where a specifier stands: its index in the flat list and, unless it is a
    // group, its row in the table.
    struct Place {
        std::size_t index { 0 };
        std::optional<ui::IndexPath> path;
    };
    // The flat list cut into sections, with every specifier's place. The
    // table asks for it once per row, so it is built once per change of the
    // list rather than on every question.
    struct Layout {
        std::vector<Section> sections;
        std::unordered_map<const Specifier*, Place> places;
    };

    template <class> static constexpr bool unsupportedBinding = false;

    const Layout& layout() const;
    // Every change of m_specifiers calls this before anything reads the layout again.
    void specifiersChanged() { m_layout.reset(); }
    // The section at that index, or null outside the list. Valid until the
    // specifiers change.
    const Section* sectionAt(int index) const;
    std::shared_ptr<ListController> self();
    // Makes the table read the rows as they are before a change, so the
    // change can be told to it row by row.
    void settleTable();
    ui::TableViewRowAnimation rowAnimation(bool animated) const;

    Specifiers m_specifiers;
    mutable std::optional<Layout> m_layout;
    std::optional<std::string> m_bundlePath;
    std::shared_ptr<ui::TableView> m_table;
    std::map<std::string, Getter, std::less<>> m_getters;
    std::map<std::string, Setter, std::less<>> m_setters;
    std::map<std::string, Action, std::less<>> m_actions;
    device::Subscription m_returnKeySubscription;
};

template <class Function> void ListController::bind(std::string selector, Function function)
{
    if constexpr (std::is_invocable_v<Function&, const foundation::Value&, Specifier&>) {
        bindSetter(std::move(selector), Setter(std::move(function)));
    } else if constexpr (std::is_invocable_v<Function&, Specifier&>) {
        if constexpr (std::is_void_v<std::invoke_result_t<Function&, Specifier&>>)
            bindAction(std::move(selector), Action(std::move(function)));
        else
            bindGetter(std::move(selector), Getter(std::move(function)));
    } else if constexpr (std::is_invocable_v<Function&>) {
        bindAction(std::move(selector),
            [function = std::move(function)](Specifier&) mutable { function(); });
    } else {
        static_assert(unsupportedBinding<Function>,
            "bind() takes a getter (Specifier&) -> Value, a setter (const Value&, Specifier&) "
            "or an action (Specifier&) or ()");
    }
}

} // namespace prefs
