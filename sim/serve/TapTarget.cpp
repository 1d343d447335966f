#include "sim/serve/TapTarget.h"

#include "apps/SBIconView.h"
#include "gfx/Geometry.h"
#include "sim/serve/ActionRecorder.h"
#include "sim/steps/TileSteps.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ModalPanel.h"
#include "ui/TableViewCell.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <functional>
#include <memory>

namespace sim {

namespace {

// The name a view is tapped by with `tap`: a button's title, else its accessibility label.
std::string buttonName(const ui::View& view)
{
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
        if (auto title = button->title(); title && !title->empty())
            return *title;
    }
    return view.accessibilityLabel();
}

// How many shown views of the tree are named `name` as `named` names them.
int countNamed(const ui::View& root, const std::string& name,
    const std::function<std::string(const ui::View&)>& named)
{
    if (root.isHidden())
        return 0;
    int count = named(root) == name ? 1 : 0;
    for (const auto& subview : root.subviews())
        count += countNamed(*subview, name, named);
    return count;
}

// The nearest of the view and its ancestors of that class, up to (not past) the stop.
template <class T> std::shared_ptr<T> nearest(const std::shared_ptr<ui::View>& view)
{
    for (auto at = view; at; at = at->superview()) {
        if (auto found = std::dynamic_pointer_cast<T>(at))
            return found;
    }
    return nullptr;
}

// A button (or any control with an accessibility label) named once on the tree.
std::optional<std::string> namedButton(const std::shared_ptr<ui::View>& hit, const ui::View& root)
{
    auto button = nearest<ui::Button>(hit);
    if (!button)
        return std::nullopt;
    std::string name = buttonName(*button);
    if (name.empty() || countNamed(root, name, buttonName) != 1)
        return std::nullopt;
    return "tap " + ActionRecorder::word(name);
}

} // namespace

std::optional<std::string> TapTarget::nameAt(ui::Application& application, gfx::Point point)
{
    if (auto panel = application.topPanel()) {
        panel->layoutIfNeeded();
        auto hit = panel->hitTest(panel->convertPointFromView(point, nullptr));
        return hit ? namedButton(hit, *panel) : std::nullopt;
    }
    auto window = application.topWindow();
    if (!window)
        return std::nullopt;
    window->layoutIfNeeded();
    auto hit = window->hitTest(window->convertPointFromView(point, nullptr));
    if (!hit)
        return std::nullopt;

    if (auto icon = nearest<apps::SBIconView>(hit)) {
        // The icon itself, not a close box on it.
        if (nearest<ui::Button>(hit) || icon->label().empty())
            return std::nullopt;
        auto label = [](const ui::View& view) {
            const auto* other = dynamic_cast<const apps::SBIconView*>(&view);
            return other ? other->label() : std::string();
        };
        if (countNamed(*window, icon->label(), label) != 1)
            return std::nullopt;
        return "tap-icon " + ActionRecorder::word(icon->label());
    }
    if (auto tile = TileSteps::tileTapped(application, hit)) {
        if (!tile->named || tile->name.empty())
            return std::nullopt;
        return "tap-tile " + ActionRecorder::word(tile->name);
    }
    if (auto named = namedButton(hit, *window))
        return named;
    if (nearest<ui::Button>(hit))
        return std::nullopt;

    // A row of a settings list, tapped on the row and not on a control inside it.
    auto cell = nearest<ui::TableViewCell>(hit);
    auto page = application.frontViewController();
    if (!cell || !page || !page->isKindOfClass("PSListController") || cell->label().empty())
        return std::nullopt;
    if (hit != cell && dynamic_cast<ui::Control*>(hit.get()))
        return std::nullopt;
    auto label = [](const ui::View& view) {
        const auto* other = dynamic_cast<const ui::TableViewCell*>(&view);
        return other ? other->label() : std::string();
    };
    if (countNamed(*window, cell->label(), label) != 1)
        return std::nullopt;
    return "open " + ActionRecorder::word(cell->label());
}

} // namespace sim
