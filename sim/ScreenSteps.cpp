#include "sim/ScreenSteps.h"

#include "apps/HomeScreenApp.h"
#include "device/Device.h"
#include "device/Process.h"
#include "prefs/ListController.h"
#include "prefs/ListDriver.h"
#include "prefs/Specifier.h"
#include "prefs/TableCell.h"
#include "sim/Step.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Driver.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Renderer.h"
#include "ui/ScreenDump.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <system_error>

namespace sim {

namespace {

constexpr std::array handledSteps {
    "launch",
    "home",
    "tap",
    "tap-at",
    "type",
    "delete",
    "return",
    "open",
    "tap-row",
    "switch",
    "expect alert",
    "expect no-alert",
    "expect buttons",
    "expect title",
    "expect tag",
    "expect row",
    "expect no-row",
    "expect switch",
    "shot",
    "dump",
};

constexpr std::array actions { "tap", "tap-at", "type", "delete", "return" };
constexpr std::array listActions { "open", "tap-row", "switch" };

constexpr std::string_view homeScreen = apps::HomeScreenApp::bundleIdentifier;

std::string inQuotes(const std::string& text)
{
    return nlohmann::json(text).dump();
}

std::string inQuotesList(const std::vector<std::string>& texts)
{
    std::string list;
    for (const std::string& text : texts)
        list += (list.empty() ? "" : " ") + inQuotes(text);
    return list.empty() ? "(none)" : list;
}

// The page the owner looks at: the front window's controller, followed through what it
// presents and through navigation stacks to their top.
std::shared_ptr<ui::ViewController> topPage(ui::Application& application)
{
    auto window = application.topWindow();
    if (!window)
        return nullptr;
    return window->frontViewController();
}

// The pages from the window's root to the top one, by navigation title.
std::string pagePath(ui::Application& application)
{
    auto window = application.topWindow();
    if (!window || !window->rootViewController())
        return "no page is shown";
    std::string path;
    auto page = window->rootViewController();
    for (int depth = 0; page && depth < 64; ++depth) {
        if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(page)) {
            for (const auto& child : navigation->viewControllers())
                path += (path.empty() ? "" : " > ") + inQuotes(child->navigationItem()->title());
        } else {
            path += (path.empty() ? "" : " > ") + inQuotes(page->navigationItem()->title());
        }
        auto presented = page->presentedViewController();
        if (!presented || presented == page)
            break;
        path += " | presented:";
        page = presented;
    }
    return "pages: " + path;
}

// One line per alert or sheet on screen, bottom to top, with what the dump says of its texts.
std::string panelSummary(ui::Application& application)
{
    if (application.panels().empty())
        return "no alert or sheet is shown";
    std::string text;
    for (const auto& panel : application.panels()) {
        nlohmann::ordered_json entry = ui::ScreenDump::describeView(*panel);
        nlohmann::ordered_json summary;
        summary["class"] = entry["class"];
        for (const char* key : { "title", "message", "buttons", "fields" }) {
            if (entry.contains(key))
                summary[key] = entry[key];
        }
        text += (text.empty() ? "" : "\n") + summary.dump();
    }
    return text;
}

// The texts a person can read on the front window and on the top alert or sheet, as the dump
// shows them: titles, labels and texts of the views that are not hidden.
void collectTexts(const nlohmann::ordered_json& view, std::vector<std::string>& texts)
{
    if (view.value("hidden", false) || view.value("alpha", 1.0) < 0.01)
        return;
    for (const char* key : { "title", "label", "text", "accessibilityLabel" }) {
        auto found = view.find(key);
        if (found != view.end() && found->is_string() && !found->get<std::string>().empty()
            && std::find(texts.begin(), texts.end(), found->get<std::string>()) == texts.end())
            texts.push_back(found->get<std::string>());
    }
    if (auto subviews = view.find("subviews"); subviews != view.end()) {
        for (const auto& subview : *subviews)
            collectTexts(subview, texts);
    }
}

std::string screenSummary(ui::Application& application)
{
    std::vector<std::string> texts;
    if (auto panel = application.topPanel()) {
        collectTexts(ui::ScreenDump::describeView(*panel), texts);
        return "on the top alert or sheet: " + inQuotesList(texts);
    }
    if (auto window = application.topWindow()) {
        window->layoutIfNeeded();
        collectTexts(ui::ScreenDump::describeView(*window), texts);
    }
    return pagePath(application) + "\non screen: " + inQuotesList(texts);
}

// The text a view shows, as the dump shows it (a secure field's bullets, say).
std::optional<std::string> shownText(const ui::View& view)
{
    nlohmann::ordered_json entry = ui::ScreenDump::describeView(view);
    for (const char* key : { "text", "title", "label" }) {
        if (auto found = entry.find(key); found != entry.end() && found->is_string())
            return found->get<std::string>();
    }
    return std::nullopt;
}

bool isShown(const ui::View& view, const ui::View& page)
{
    for (auto current = view.shared_from_this(); current; current = current->superview()) {
        if (current->isHidden() || current->alpha() < 0.01)
            return false;
        if (current.get() == &page)
            break;
    }
    return true;
}

void collectTags(const ui::View& view, std::vector<int>& tags)
{
    if (view.tag() != 0 && std::find(tags.begin(), tags.end(), view.tag()) == tags.end())
        tags.push_back(view.tag());
    for (const auto& subview : view.subviews())
        collectTags(*subview, tags);
}

// The rows of a list page by specifier id, with the label when it differs.
std::string rowSummary(const prefs::ListController& list)
{
    std::string rows;
    for (const auto& specifier : list.specifiers()) {
        if (specifier->cellKind() == prefs::CellKind::Group)
            continue;
        std::string row = specifier->identifier();
        if (specifier->label() != row)
            row += " " + inQuotes(specifier->label());
        rows += (rows.empty() ? "" : ", ") + row;
    }
    return "rows: " + (rows.empty() ? std::string("(none)") : rows);
}

StepResult fromDriver(const ui::Driver::Result& result, ui::Application& application)
{
    if (result)
        return StepResult::done();
    return StepResult::failed(result.message, {}, {}, screenSummary(application));
}

} // namespace

bool ScreenSteps::handles(std::string_view name)
{
    return std::find(handledSteps.begin(), handledSteps.end(), name) != handledSteps.end();
}

device::Process* ScreenSteps::frontProcess() const
{
    return m_front.empty() ? nullptr : m_device.process(m_front);
}

StepResult ScreenSteps::play(const Step& step)
{
    const std::string& name = step.name;
    if (name == "launch")
        return launch(step);
    if (name == "home")
        return home();
    return inFront(step, [&](ui::Application& application) {
        if (std::find(actions.begin(), actions.end(), name) != actions.end())
            return act(step, application);
        if (std::find(listActions.begin(), listActions.end(), name) != listActions.end())
            return actOnList(step, application);
        if (name == "shot")
            return shot(step, application);
        if (name == "dump")
            return dump(application);
        return expect(step, application);
    });
}

StepResult ScreenSteps::inFront(
    const Step& step, const std::function<StepResult(ui::Application&)>& body)
{
    device::Process* process = frontProcess();
    if (!process)
        return StepResult::failed(
            "'" + step.name + "' needs an application in front; launch one first");
    StepResult result;
    process->run([&] { result = body(process->local<ui::Application>()); });
    return result;
}

void ScreenSteps::bootHomeScreen()
{
    if (m_device.isRegistered(homeScreen) && !m_device.process(homeScreen))
        m_device.launch(std::string(homeScreen));
}

StepResult ScreenSteps::launch(const Step& step)
{
    const std::string& identifier = step.argument(0);
    bootHomeScreen();
    // The owner reaches another application through the home screen.
    device::Process* front = frontProcess();
    if (front && m_front != identifier && m_front != homeScreen)
        front->run([&] { ui::Driver(front->local<ui::Application>()).pressHome(); });
    m_front.clear();

    device::Process& process = m_device.launch(identifier);
    process.run([&] {
        ui::Application& application = process.local<ui::Application>();
        if (application.state() == ui::Application::State::Background) {
            application.enterForeground();
            application.becomeActive();
        }
    });
    m_front = identifier;
    return StepResult::done();
}

StepResult ScreenSteps::home()
{
    device::Process* front = frontProcess();
    if (front && m_front != homeScreen)
        front->run([&] { ui::Driver(front->local<ui::Application>()).pressHome(); });
    m_front.clear();
    bootHomeScreen();
    if (m_device.process(homeScreen))
        m_front = homeScreen;
    return StepResult::done();
}

StepResult ScreenSteps::act(const Step& step, ui::Application& application)
{
    ui::Driver driver(application);
    if (step.name == "tap")
        return fromDriver(driver.tapControl(step.argument(0)), application);
    if (step.name == "tap-at")
        return fromDriver(driver.tapPoint({ step.number(0), step.number(1) }), application);
    if (step.name == "type")
        return fromDriver(driver.typeText(step.argument(0)), application);
    if (step.name == "delete")
        return fromDriver(driver.deleteBackward(), application);
    return fromDriver(driver.pressReturn(), application);
}

StepResult ScreenSteps::actOnList(const Step& step, ui::Application& application)
{
    prefs::ListDriver driver(application);
    ui::Driver::Result result = step.name == "switch"
        ? driver.setSwitch(step.argument(0), step.argument(1) == "on")
        : driver.tapSpecifier(step.argument(0));
    if (result)
        return StepResult::done();
    std::string context = pagePath(application);
    if (auto list = driver.frontListController())
        context += "\n" + rowSummary(*list);
    if (auto panel = application.topPanel())
        context += "\n" + panelSummary(application);
    return StepResult::failed(result.message, {}, {}, context);
}

StepResult ScreenSteps::expect(const Step& step, ui::Application& application)
{
    const std::string& name = step.name;
    if (name == "expect alert")
        return expectAlert(step, application);
    if (name == "expect no-alert")
        return expectNoAlert(application);
    if (name == "expect buttons")
        return expectButtons(step, application);
    if (name == "expect title")
        return expectTitle(step, application);
    if (name == "expect row" || name == "expect no-row")
        return expectRow(step, application, name == "expect row");
    if (name == "expect switch")
        return expectSwitch(step, application);
    return expectTag(step, application);
}

StepResult ScreenSteps::expectAlert(const Step& step, ui::Application& application)
{
    auto alert = std::dynamic_pointer_cast<ui::AlertView>(application.topPanel());
    bool withMessage = step.arguments.size() > 1;
    std::string expected = inQuotes(step.argument(0));
    if (withMessage)
        expected += " " + inQuotes(step.argument(1));
    if (!alert)
        return StepResult::failed(
            "the top alert", expected, "no alert on top", panelSummary(application));
    std::string found = inQuotes(alert->title());
    if (withMessage)
        found += " " + inQuotes(alert->message());
    if (alert->title() == step.argument(0)
        && (!withMessage || alert->message() == step.argument(1)))
        return StepResult::done();
    return StepResult::failed("the top alert", expected, found, panelSummary(application));
}

StepResult ScreenSteps::expectNoAlert(ui::Application& application)
{
    const auto& panels = application.panels();
    auto alert = std::find_if(panels.begin(), panels.end(), [](const auto& panel) {
        return std::dynamic_pointer_cast<ui::AlertView>(panel) != nullptr;
    });
    if (alert == panels.end())
        return StepResult::done();
    return StepResult::failed("alerts", "no alert",
        inQuotes(std::static_pointer_cast<ui::AlertView>(*alert)->title()),
        panelSummary(application));
}

StepResult ScreenSteps::expectButtons(const Step& step, ui::Application& application)
{
    auto panel = application.topPanel();
    std::string expected = inQuotesList(step.arguments);
    if (!panel)
        return StepResult::failed("the buttons of the top alert or sheet", expected,
            "no alert or sheet", panelSummary(application));
    if (panel->buttonTitles() == step.arguments)
        return StepResult::done();
    return StepResult::failed("the buttons of the top alert or sheet", expected,
        inQuotesList(panel->buttonTitles()), panelSummary(application));
}

StepResult ScreenSteps::expectTitle(const Step& step, ui::Application& application)
{
    auto page = topPage(application);
    std::string found = page ? inQuotes(page->navigationItem()->title()) : "no page";
    if (page && page->navigationItem()->title() == step.argument(0))
        return StepResult::done();
    return StepResult::failed(
        "the top page's title", inQuotes(step.argument(0)), found, pagePath(application));
}

StepResult ScreenSteps::expectTag(const Step& step, ui::Application& application)
{
    long long tag = 0;
    const std::string& tagText = step.argument(0);
    std::from_chars(tagText.data(), tagText.data() + tagText.size(), tag);
    const std::string& state = step.argument(1);
    bool withText = step.arguments.size() > 2;
    std::string expected = state + (withText ? " " + inQuotes(step.argument(2)) : "");

    auto page = topPage(application);
    std::shared_ptr<ui::View> pageView = page && page->isViewLoaded() ? page->view() : nullptr;
    std::shared_ptr<ui::View> view;
    if (pageView && tag >= INT_MIN && tag <= INT_MAX)
        view = pageView->viewWithTag(static_cast<int>(tag));

    std::string found = "absent";
    std::optional<std::string> text;
    if (view) {
        found = isShown(*view, *pageView) ? "shown" : "hidden";
        text = shownText(*view);
        if (withText)
            found += " " + (text ? inQuotes(*text) : std::string("(no text)"));
    }
    if (found == expected)
        return StepResult::done();

    std::string context = pagePath(application);
    if (view) {
        context += "\nview: " + ui::ScreenDump::describeView(*view).dump();
    } else if (pageView) {
        std::vector<int> tags;
        collectTags(*pageView, tags);
        std::string list;
        for (int each : tags)
            list += (list.empty() ? "" : ", ") + std::to_string(each);
        context += "\ntags on the page: " + (list.empty() ? std::string("(none)") : list);
    }
    return StepResult::failed("the view with tag " + tagText, expected, found, context);
}

StepResult ScreenSteps::expectRow(const Step& step, ui::Application& application, bool present)
{
    const std::string& identifier = step.argument(0);
    auto list = prefs::ListDriver(application).frontListController();
    if (!list)
        return StepResult::failed("the top page is no list page", {}, {}, pagePath(application));
    bool found = list->specifierForID(identifier) != nullptr;
    if (found == present)
        return StepResult::done();
    return StepResult::failed("row " + identifier, present ? "present" : "absent",
        found ? "present" : "absent", pagePath(application) + "\n" + rowSummary(*list));
}

StepResult ScreenSteps::expectSwitch(const Step& step, ui::Application& application)
{
    const std::string& identifier = step.argument(0);
    auto list = prefs::ListDriver(application).frontListController();
    if (!list)
        return StepResult::failed("the top page is no list page", {}, {}, pagePath(application));
    std::string context = pagePath(application) + "\n" + rowSummary(*list);
    auto specifier = list->specifierForID(identifier);
    if (!specifier)
        return StepResult::failed("no row " + identifier + " on the page", {}, {}, context);
    // The row is scrolled on screen first, as a person scrolls to look at it.
    if (auto path = list->indexPathForSpecifier(*specifier)) {
        list->table()->layoutIfNeeded();
        list->table()->scrollToRowAtIndexPath(*path, ui::TableViewScrollPosition::None);
    }
    auto cell = list->cachedCellForSpecifier(*specifier);
    auto control = cell ? cell->control() : nullptr;
    if (!control)
        return StepResult::failed("row " + identifier + " has no switch", {}, {}, context);
    std::string found = control->isOn() ? "on" : "off";
    if (found == step.argument(1))
        return StepResult::done();
    return StepResult::failed("switch " + identifier, step.argument(1), found, context);
}

StepResult ScreenSteps::shot(const Step& step, ui::Application& application)
{
    if (!m_shotsFolder) {
        m_err << "note: no picture " << step.argument(0)
              << ".png, as no --shots folder was named\n";
        return StepResult::done();
    }
    std::error_code error;
    std::filesystem::create_directories(*m_shotsFolder, error);
    std::filesystem::path path = *m_shotsFolder / (step.argument(0) + ".png");
    // Two pixels a point, as the phone's screen has.
    if (error || !ui::Renderer::writeScreenPng(application, path, 2))
        return StepResult::failed("cannot write the picture " + path.string());
    m_shots.push_back(path);
    return StepResult::done();
}

StepResult ScreenSteps::dump(ui::Application& application)
{
    m_out << ui::ScreenDump::capture(application).dump(2) << '\n';
    return StepResult::done();
}

} // namespace sim
