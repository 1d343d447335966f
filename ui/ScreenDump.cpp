#include "ui/ScreenDump.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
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
    view.dumpProperties(entry);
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
    for (const auto& window : application.windows()) {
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
