#include "ui/Driver.h"

#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ModalPanel.h"
#include "ui/NavigationButton.h"
#include "ui/ScrollView.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace ui {

namespace {

Driver::Result success(std::string message)
{
    return { true, std::move(message) };
}

Driver::Result failure(std::string message)
{
    return { false, std::move(message) };
}

std::string describe(gfx::Point point)
{
    std::ostringstream out;
    out << "(" << point.x << ", " << point.y << ")";
    return out.str();
}

// The width of the reorder grip at a row's trailing end, where a finger takes the row to drag it.
constexpr double reorderGripWidth = 32;

// A view the owner can reach: shown and taking touches (as hit testing
// requires of it and of every view above it).
bool reachable(const View& view)
{
    return !view.isHidden() && view.alpha() >= 0.01 && view.isUserInteractionEnabled();
}

// Visits the reachable views of the tree front to back (later subviews
// first, a view after its subviews); stops when the visitor says so.
bool visitFrontToBack(View& view, const std::function<bool(View&)>& visitor)
{
    if (!reachable(view))
        return false;
    auto subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (visitFrontToBack(**it, visitor))
            return true;
    }
    return visitor(view);
}

// Visits every view of the tree front to back, reachable or not.
bool visitAllFrontToBack(View& view, const std::function<bool(View&)>& visitor)
{
    auto subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (visitAllFrontToBack(**it, visitor))
            return true;
    }
    return visitor(view);
}

// The view as a failure names it: its class and what it shows.
std::string describeView(View& view)
{
    std::string name = view.className();
    std::string shown;
    if (auto* button = dynamic_cast<Button*>(&view))
        shown = button->currentTitle().value_or("");
    else if (auto* cell = dynamic_cast<TableViewCell*>(&view))
        shown = cell->label();
    else if (auto* navigation = dynamic_cast<NavigationButton*>(&view))
        shown = navigation->item()->title();
    if (shown.empty())
        shown = view.accessibilityLabel();
    return shown.empty() ? name : name + " \"" + shown + "\"";
}

// The table showing the cell, and the cell's row.
std::pair<std::shared_ptr<TableView>, std::optional<IndexPath>> rowOf(TableViewCell& cell)
{
    auto table = std::dynamic_pointer_cast<TableView>(cell.superview());
    if (!table)
        return { nullptr, std::nullopt };
    return { table, table->indexPathForCell(cell) };
}

// The Nth row of the table (from 1) whose cell has that label, all rows in order.
std::optional<IndexPath> rowLabelled(TableView& table, const std::string& label, int ordinal)
{
    int seen = 0;
    for (int section = 0; section < table.numberOfSections(); ++section) {
        for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
            IndexPath path { section, row };
            if (table.labelForRowAtIndexPath(path) == label && ++seen == ordinal)
                return path;
        }
    }
    return std::nullopt;
}

} // namespace

Driver::Driver()
    : m_application(Application::shared())
{
}

Driver::Driver(Application& application)
    : m_application(application)
{
}

// --- Taps ---

Driver::Result Driver::deliverTap(const std::shared_ptr<View>& hit, gfx::Point point)
{
    // The touch belongs to the first view up from the hit one that takes it.
    for (auto view = hit; view; view = view->superview()) {
        gfx::Point local = view->convertPointFromView(point, nullptr);
        if (!view->touchBegan(local))
            continue;
        view->touchEnded(local);
        return success("tapped " + view->className() + " at " + describe(point));
    }
    return failure("nothing takes the touch at " + describe(point));
}

Driver::Result Driver::tapPoint(gfx::Point point)
{
    if (auto panel = m_application.topPanel()) {
        panel->layoutIfNeeded();
        gfx::Point local = panel->convertPointFromView(point, nullptr);
        auto hit = panel->hitTest(local);
        if (!hit)
            return failure(
                "the tap at " + describe(point) + " fell outside the " + panel->className());
        return deliverTap(hit, point);
    }
    auto window = m_application.topWindow();
    if (!window)
        return failure("no window is on screen");
    if (auto keyboard = m_application.keyboardFrame(); keyboard && keyboard->contains(point))
        return failure("the keyboard takes the touch at " + describe(point));
    window->layoutIfNeeded();
    auto hit = window->hitTest(window->convertPointFromView(point, nullptr));
    if (!hit)
        return failure("no view takes touches at " + describe(point));
    return deliverTap(hit, point);
}

Driver::Result Driver::reach(View& target, gfx::Point& spot, std::optional<gfx::Rect> area)
{
    auto keep = target.shared_from_this();
    const gfx::Rect place = area.value_or(target.bounds());
    // An owner scrolls a view into sight before touching it.
    // A scroll view may reach below the screen (or under the keyboard): the part a finger
    // sees is what counts.
    for (auto ancestor = target.superview(); ancestor; ancestor = ancestor->superview()) {
        auto* scroller = dynamic_cast<ScrollView*>(ancestor.get());
        if (scroller == nullptr)
            continue;
        gfx::Rect wanted = target.convertRectToView(place, scroller);
        if (const Window* window = scroller->window()) {
            gfx::Rect shown = scroller->convertRectToView(scroller->bounds(), nullptr);
            double bottom = window->bounds().maxY();
            if (auto keyboard = m_application.keyboardFrame())
                bottom = std::min(bottom, keyboard->minY());
            double above = std::max(0.0, window->bounds().minY() - shown.minY());
            double below = std::max(0.0, shown.maxY() - bottom);
            wanted = { wanted.minX(), wanted.minY() - above, wanted.width(),
                wanted.height() + above + below };
        }
        scroller->scrollRectToVisible(wanted);
    }
    const std::string name = describeView(target);
    for (View* view = &target; view != nullptr; view = view->superview().get()) {
        if (view->isHidden() || view->alpha() < 0.01)
            return failure(
                name + (view == &target ? " is hidden" : " lies in a hidden " + view->className()));
    }
    if (auto* control = dynamic_cast<Control*>(&target); control && !control->isEnabled())
        return failure(name + " is disabled");

    spot = target.convertPointToView({ place.midX(), place.midY() }, nullptr);
    auto panel = m_application.topPanel();
    const bool inPanel = panel && (panel.get() == &target || target.isDescendantOf(*panel));
    if (panel && !inPanel)
        return failure("the " + panel->className() + " covers " + name);
    std::shared_ptr<View> root = inPanel ? std::static_pointer_cast<View>(panel) : nullptr;
    if (!inPanel) {
        auto window = m_application.topWindow();
        if (!window || target.window() == nullptr)
            return failure(name + " is in no window on screen");
        if (target.window() != window.get())
            return failure("the " + window->className() + " in front covers the window of " + name);
        if (!window->bounds().contains(spot))
            return failure(name + " lies outside the window, at " + describe(spot));
        // On the phone a scroll view makes room for the keyboard (its inset grows by the
        // keyboard's height), so the owner can always scroll such a view above it; this one
        // cannot grow yet, and a view in a scroll view counts as reached.
        bool scrolls = false;
        for (auto up = target.superview(); up && !scrolls; up = up->superview())
            scrolls = dynamic_cast<ScrollView*>(up.get()) != nullptr;
        if (auto keyboard = m_application.keyboardFrame();
            keyboard && keyboard->contains(spot) && !scrolls)
            return failure("the keyboard covers " + name + " at " + describe(spot));
        root = window;
    }
    for (View* view = target.superview().get(); view != nullptr; view = view->superview().get()) {
        if (view->clipsToBounds()
            && !view->bounds().contains(view->convertPointFromView(spot, nullptr)))
            return failure(name + " lies outside the shown part of its " + view->className()
                + ", at " + describe(spot));
    }
    auto hit = root->hitTest(root->convertPointFromView(spot, nullptr));
    if (hit && (hit.get() == &target || hit->isDescendantOf(target)))
        return success("reached " + name + " at " + describe(spot));
    for (View* view = &target; view != nullptr; view = view->superview().get()) {
        if (!view->isUserInteractionEnabled())
            return failure(name
                + (view == &target ? " takes no touches"
                                   : " lies in a " + view->className() + " that takes no touches"));
    }
    if (!hit)
        return failure("nothing takes touches at " + describe(spot) + ", where " + name + " is");
    return failure(describeView(*hit) + " is in front of " + name + " at " + describe(spot));
}

std::optional<Driver::Result> Driver::whyUnreachable(
    View& root, const std::function<bool(View&)>& named)
{
    std::optional<Result> why;
    visitAllFrontToBack(root, [&](View& view) {
        if (!named(view))
            return false;
        gfx::Point spot;
        why = reach(view, spot);
        return true;
    });
    return why;
}

Driver::Result Driver::tapView(View& view)
{
    auto self = view.shared_from_this();
    gfx::Point center;
    if (auto reached = reach(view, center); !reached)
        return reached;
    gfx::Point local = view.convertPointFromView(center, nullptr);
    if (!view.touchBegan(local))
        return failure(view.className() + " takes no touches");
    view.touchEnded(local);
    return success("tapped " + view.className());
}

Driver::Result Driver::tapControl(const std::string& name)
{
    if (auto panel = m_application.topPanel()) {
        const auto& titles = panel->buttonTitles();
        for (std::size_t index = 0; index < titles.size(); ++index) {
            if (titles[index] == name) {
                panel->clickButton(static_cast<int>(index));
                return success("chose \"" + name + "\" (button " + std::to_string(index)
                    + ") of the " + panel->className());
            }
        }
        // Controls the owner of the panel added to it (a back button, say).
        std::shared_ptr<Button> extra;
        visitFrontToBack(*panel, [&](View& view) {
            auto* button = dynamic_cast<Button*>(&view);
            if (button == nullptr || button->superview() != panel)
                return false;
            bool panelButton = std::find(panel->buttonViews().begin(), panel->buttonViews().end(),
                                   button->shared_from_this())
                != panel->buttonViews().end();
            if (panelButton
                || (button->currentTitle() != name && button->accessibilityLabel() != name))
                return false;
            extra = std::static_pointer_cast<Button>(button->shared_from_this());
            return true;
        });
        if (extra)
            return tapView(*extra);
        return failure("the " + panel->className() + " has no button \"" + name + "\"");
    }

    auto window = m_application.topWindow();
    if (!window)
        return failure("no window is on screen");
    window->layoutIfNeeded();
    std::optional<Result> result;
    visitFrontToBack(*window, [&](View& view) {
        if (auto* navigation = dynamic_cast<NavigationButton*>(&view)) {
            if (navigation->item()->title() != name)
                return false;
            if (!navigation->isItemEnabled()) {
                result = failure("the bar button \"" + name + "\" is disabled");
                return true;
            }
            result = tapView(view);
            return true;
        }
        if (auto* button = dynamic_cast<Button*>(&view)) {
            if (button->currentTitle() != name && button->accessibilityLabel() != name)
                return false;
            result = button->isEnabled() ? tapView(view)
                                         : failure("the button \"" + name + "\" is disabled");
            return true;
        }
        if (auto* table = dynamic_cast<TableView*>(&view)) {
            auto row = table->deleteConfirmationRow();
            if (!row)
                return false;
            auto cell = table->cellForRowAtIndexPath(*row);
            if (!cell || cell->deleteConfirmationTitle() != name)
                return false;
            gfx::Point spot;
            auto keep = table->shared_from_this();
            if (auto reached = reach(*table, spot, table->rectForDeleteConfirmation(*row));
                !reached) {
                result = reached;
                return true;
            }
            table->tapDeleteConfirmation();
            result = success("confirmed \"" + name + "\" on row " + std::to_string(row->row)
                + " of section " + std::to_string(row->section));
            return true;
        }
        if (auto* cell = dynamic_cast<TableViewCell*>(&view)) {
            if (cell->label() != name)
                return false;
            auto [table, path] = rowOf(*cell);
            if (!table || !path)
                return false;
            auto keep = cell->shared_from_this();
            gfx::Point spot;
            if (auto reached = reach(*cell, spot); !reached) {
                result = reached;
                return true;
            }
            table->tapRow(*path);
            result = success("tapped the row \"" + name + "\"");
            return true;
        }
        if (auto* control = dynamic_cast<Control*>(&view)) {
            if (control->accessibilityLabel() != name)
                return false;
            result = control->isEnabled() ? tapView(view)
                                          : failure("the control \"" + name + "\" is disabled");
            return true;
        }
        return false;
    });
    if (result)
        return *result;
    // Something by that name that no finger can reach: say what is in the way.
    auto why = whyUnreachable(*window, [&](View& view) {
        if (auto* navigation = dynamic_cast<NavigationButton*>(&view))
            return navigation->item()->title() == name;
        if (auto* button = dynamic_cast<Button*>(&view))
            return button->currentTitle() == name || button->accessibilityLabel() == name;
        if (auto* cell = dynamic_cast<TableViewCell*>(&view))
            return cell->label() == name && rowOf(*cell).second.has_value();
        if (auto* control = dynamic_cast<Control*>(&view))
            return control->accessibilityLabel() == name;
        return false;
    });
    if (why && !why->ok)
        return failure("\"" + name + "\" cannot be tapped: " + why->message);
    return failure("no control \"" + name + "\" is on screen");
}

Driver::Result Driver::actOnFrontRow(const std::string& rowLabel, int ordinal,
    const std::function<Result(TableView&, const IndexPath&)>& action)
{
    auto window = m_application.topWindow();
    if (!window || m_application.topPanel())
        return failure("no table is in front");
    window->layoutIfNeeded();
    std::optional<Result> result;
    visitFrontToBack(*window, [&](View& view) {
        auto* table = dynamic_cast<TableView*>(&view);
        if (table == nullptr)
            return false;
        auto path = rowLabelled(*table, rowLabel, ordinal);
        if (!path)
            return false;
        auto keep = table->shared_from_this();
        table->scrollToRowAtIndexPath(*path, TableViewScrollPosition::None);
        table->layoutIfNeeded();
        result = action(*table, *path);
        return true;
    });
    if (result)
        return *result;
    return failure("no row \"" + rowLabel + "\""
        + (ordinal > 1 ? " #" + std::to_string(ordinal) : std::string())
        + " is in the table in front");
}

Driver::Result Driver::tapEditingControl(const std::string& rowLabel, int ordinal)
{
    return actOnFrontRow(rowLabel, ordinal, [&](TableView& table, const IndexPath& path) {
        gfx::Rect control = table.rectForEditingControl(path);
        if (control.isEmpty())
            return failure("the row \"" + rowLabel + "\" shows no edit control");
        gfx::Point spot;
        if (auto reached = reach(table, spot, control); !reached)
            return failure(
                "the edit control of \"" + rowLabel + "\" cannot be tapped: " + reached.message);
        if (!table.tapEditingControl(path))
            return failure("the row \"" + rowLabel + "\" shows no edit control");
        return success("tapped the edit control of \"" + rowLabel + "\"");
    });
}

Driver::Result Driver::moveRow(const std::string& rowLabel, IndexPath proposed, int ordinal)
{
    return actOnFrontRow(rowLabel, ordinal, [&](TableView& table, const IndexPath& path) {
        // The reorder grip lies at the row's trailing end.
        auto cell = table.cellForRowAtIndexPath(path);
        if (!cell)
            return failure("the row \"" + rowLabel + "\" is not on screen");
        gfx::Rect bounds = cell->bounds();
        gfx::Point spot;
        if (auto reached = reach(*cell, spot,
                gfx::Rect { bounds.maxX() - reorderGripWidth, bounds.minY(), reorderGripWidth,
                    bounds.height() });
            !reached)
            return failure("the row \"" + rowLabel + "\" cannot be dragged: " + reached.message);
        auto moved = table.moveRow(path, proposed);
        if (!moved)
            return failure(moved.error().message);
        return success("dropped \"" + rowLabel + "\" at row " + std::to_string(moved->row)
            + " of section " + std::to_string(moved->section));
    });
}

Driver::Result Driver::tapIndexTitle(const std::string& title)
{
    auto window = m_application.topWindow();
    if (!window || m_application.topPanel())
        return failure("no table is in front");
    window->layoutIfNeeded();
    std::optional<gfx::Point> spot;
    visitFrontToBack(*window, [&](View& view) {
        auto* table = dynamic_cast<TableView*>(&view);
        if (table == nullptr)
            return false;
        const auto titles = table->sectionIndexTitles();
        auto found = std::find(titles.begin(), titles.end(), title);
        if (found == titles.end())
            return false;
        gfx::Rect place = table->rectForSectionIndexTitle(static_cast<int>(found - titles.begin()));
        spot = table->convertPointToView({ place.midX(), place.midY() }, nullptr);
        return true;
    });
    if (!spot)
        return failure("no table in front shows \"" + title + "\" in its index");
    return tapPoint(*spot);
}

// --- Keyboard ---

std::shared_ptr<TextField> Driver::focusedField() const
{
    return std::dynamic_pointer_cast<TextField>(m_application.firstResponder());
}

Driver::Result Driver::typeText(const std::string& text)
{
    // Each key goes to whichever field has the keyboard when it is pressed: a
    // key may close the prompt the field was in.
    std::size_t typed = 0;
    for (const auto& key : TextField::keyPresses(text)) {
        auto field = focusedField();
        if (!field)
            return failure(typed == 0
                    ? "no text field has the keyboard"
                    : "the keyboard went away after " + std::to_string(typed) + " characters");
        field->insertText(key);
        ++typed;
    }
    return success("typed " + std::to_string(typed) + " characters");
}

Driver::Result Driver::deleteBackward()
{
    auto field = focusedField();
    if (!field)
        return failure("no text field has the keyboard");
    field->deleteBackward();
    return success("pressed delete");
}

Driver::Result Driver::pressReturn()
{
    auto field = focusedField();
    if (!field)
        return failure("no text field has the keyboard");
    field->returnKeyPressed();
    return success("pressed return");
}

// --- Switches ---

Driver::Result Driver::setSwitch(Switch& control, bool on)
{
    if (control.isOn() == on)
        return success(std::string("the switch is already ") + (on ? "on" : "off"));
    if (!control.isEnabled())
        return failure("the switch is disabled");
    return tapView(control);
}

Driver::Result Driver::setSwitch(const std::string& label, bool on)
{
    if (m_application.topPanel())
        return failure("an alert or sheet covers the screen");
    auto window = m_application.topWindow();
    if (!window)
        return failure("no window is on screen");
    window->layoutIfNeeded();
    std::shared_ptr<Switch> found;
    visitFrontToBack(*window, [&](View& view) {
        auto* control = dynamic_cast<Switch*>(&view);
        if (control == nullptr)
            return false;
        bool named = control->accessibilityLabel() == label;
        for (auto parent = control->superview(); !named && parent; parent = parent->superview()) {
            if (auto* cell = dynamic_cast<TableViewCell*>(parent.get()))
                named = cell->label() == label;
        }
        if (!named)
            return false;
        found = std::static_pointer_cast<Switch>(control->shared_from_this());
        return true;
    });
    if (!found)
        return failure("no switch \"" + label + "\" is on screen");
    return setSwitch(*found, on);
}

// --- Gestures ---

Driver::Result Driver::swipe(SwipeDirection direction)
{
    const std::string name = "swipe " + std::string(nameOf(direction));
    if (m_application.topPanel())
        return failure("an alert or sheet covers the screen: the " + name + " goes nowhere");
    auto window = m_application.topWindow();
    if (!window)
        return failure("no window is on screen");
    window->layoutIfNeeded();
    std::shared_ptr<SwipeGestureRecognizer> taker;
    std::string takerView;
    visitFrontToBack(*window, [&](View& view) {
        for (const auto& recognizer : view.gestureRecognizers()) {
            if (recognizer->direction() == direction && recognizer->isEnabled()) {
                taker = recognizer;
                takerView = view.className();
                return true;
            }
        }
        return false;
    });
    if (!taker)
        return failure("nothing on screen takes a " + name);
    taker->recognize();
    return success(name + " taken by " + takerView);
}

// --- Hardware buttons ---

Driver::Result Driver::pressHome()
{
    m_application.resignActive();
    m_application.enterBackground();
    return success("pressed home");
}

} // namespace ui
