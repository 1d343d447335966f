#include "ui/ScreenDump.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Keyboard.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace ui {

namespace {

nlohmann::ordered_json rect(gfx::Rect r)
{
    return { r.x(), r.y(), r.width(), r.height() };
}

nlohmann::ordered_json barItem(const std::shared_ptr<BarButtonItem>& item)
{
    if (!item)
        return nullptr;
    nlohmann::ordered_json entry;
    entry["title"] = item->title();
    entry["style"] = static_cast<int>(item->style());
    entry["enabled"] = item->isEnabled();
    return entry;
}

const char* stateName(Application::State state)
{
    switch (state) {
    case Application::State::Active:
        return "active";
    case Application::State::Inactive:
        return "inactive";
    case Application::State::Background:
        return "background";
    }
    return "active";
}

nlohmann::ordered_json optionalText(const std::optional<std::string>& text)
{
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
}

// The sections as the table last read them, with the labels of the rows on
// screen (rows off screen have no cell to ask, and show as null).
void describeTableContent(const TableView& table, nlohmann::ordered_json& entry)
{
    auto sections = nlohmann::ordered_json::array();
    auto shown = table.shownSections();
    for (std::size_t index = 0; index < shown.size(); ++index) {
        nlohmann::ordered_json item;
        item["header"] = optionalText(shown[index].headerTitle);
        item["footer"] = optionalText(shown[index].footerTitle);
        auto rows = nlohmann::ordered_json::array();
        for (int row = 0; row < shown[index].rows; ++row) {
            auto cell = table.shownCell({ static_cast<int>(index), row });
            rows.push_back(cell ? nlohmann::ordered_json(cell->label()) : nlohmann::ordered_json());
        }
        item["rows"] = std::move(rows);
        sections.push_back(std::move(item));
    }
    entry["sections"] = std::move(sections);
    if (!table.shownIndexTitles().empty())
        entry["indexTitles"] = table.shownIndexTitles();
    if (auto selected = table.indexPathForSelectedRow())
        entry["selectedRow"] = { selected->section, selected->row };
}

} // namespace

nlohmann::ordered_json ScreenDump::describeView(const View& view)
{
    nlohmann::ordered_json entry;
    entry["class"] = view.className();
    entry["frame"] = rect(view.frame());
    entry["tag"] = view.tag();
    entry["alpha"] = view.alpha();
    entry["hidden"] = view.isHidden();
    if (!view.accessibilityLabel().empty())
        entry["accessibilityLabel"] = view.accessibilityLabel();
    const auto* table = dynamic_cast<const TableView*>(&view);
    if (table) {
        entry["style"] = table->style() == TableViewStyle::Grouped ? "grouped" : "plain";
        entry["editing"] = table->isEditing();
    }
    view.dumpProperties(entry);
    // The keys every view has say what the view is; a page's own keys never replace them
    // (a tile of a hidden application is half transparent, not hidden).
    entry["class"] = view.className();
    entry["frame"] = rect(view.frame());
    entry["tag"] = view.tag();
    entry["alpha"] = view.alpha();
    entry["hidden"] = view.isHidden();
    if (table)
        describeTableContent(*table, entry);
    if (!view.subviews().empty()) {
        auto subviews = nlohmann::ordered_json::array();
        for (const auto& subview : view.subviews())
            subviews.push_back(describeView(*subview));
        entry["subviews"] = std::move(subviews);
    }
    return entry;
}

nlohmann::ordered_json ScreenDump::describeController(ViewController& controller)
{
    nlohmann::ordered_json entry;
    entry["class"] = controller.className();
    entry["title"] = controller.title();
    auto item = controller.navigationItem();
    entry["navigationItem"]
        = { { "title", item->title() }, { "left", barItem(item->leftBarButtonItem()) },
              { "right", barItem(item->rightBarButtonItem()) } };
    if (auto* navigation = dynamic_cast<NavigationController*>(&controller)) {
        entry["barStyle"] = static_cast<int>(navigation->navigationBar()->barStyle());
        auto stack = nlohmann::ordered_json::array();
        for (const auto& child : navigation->viewControllers())
            stack.push_back(describeController(*child));
        entry["viewControllers"] = std::move(stack);
    }
    if (controller.parentViewController() == nullptr) {
        if (auto presented = controller.presentedViewController())
            entry["presented"] = describeController(*presented);
    }
    return entry;
}

nlohmann::ordered_json ScreenDump::capture(Application& application)
{
    nlohmann::ordered_json screen;
    screen["state"] = stateName(application.state());
    auto windows = nlohmann::ordered_json::array();
    // The keyboard's window is the system's, not the application's: it has an entry of its own.
    auto keyboard = application.keyboard();
    const Window* keyboardWindow = keyboard ? keyboard->window() : nullptr;
    for (const auto& window : application.windows()) {
        if (window.get() == keyboardWindow)
            continue;
        window->layoutIfNeeded();
        nlohmann::ordered_json entry;
        entry["key"] = window->isKeyWindow();
        entry["level"] = window->windowLevel();
        if (auto root = window->rootViewController())
            entry["rootViewController"] = describeController(*root);
        entry["view"] = describeView(*window);
        windows.push_back(std::move(entry));
    }
    screen["windows"] = std::move(windows);
    if (keyboard)
        screen["keyboard"] = describeView(*keyboard);
    auto panels = nlohmann::ordered_json::array();
    for (const auto& panel : application.panels()) {
        panel->layoutIfNeeded();
        nlohmann::ordered_json entry;
        if (dynamic_cast<AlertView*>(panel.get()))
            entry["kind"] = "alert";
        else if (dynamic_cast<ActionSheet*>(panel.get()))
            entry["kind"] = "sheet";
        else
            entry["kind"] = "panel";
        auto view = describeView(*panel);
        for (auto& [key, value] : view.items())
            entry[key] = std::move(value);
        panels.push_back(std::move(entry));
    }
    screen["panels"] = std::move(panels);
    if (auto responder = application.firstResponder()) {
        nlohmann::ordered_json focus;
        focus["class"] = responder->className();
        responder->dumpProperties(focus);
        screen["firstResponder"] = std::move(focus);
    } else {
        screen["firstResponder"] = nullptr;
    }
    return screen;
}

std::string ScreenDump::text(int indent)
{
    return capture(Application::shared()).dump(indent);
}

} // namespace ui
