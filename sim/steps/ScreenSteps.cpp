/*
 * Acts as a person would on the application in front and checks what that person could read there:
 * alerts, titles, rows, switches, tagged views and texts. Actions go to a driver, whose result
 * fromDriver or fromListDriver turns into a StepResult. Expectations build an expected and a found
 * text, compare, and on failure add a description of the screen. Those descriptions come from the
 * summary helpers at the top, which largely read the JSON of the screen dump and not the views
 * themselves. `launch` and `home` need no application in front and so work on the context alone.
 */
#include "sim/steps/ScreenSteps.h"

#include "prefs/ListController.h"
#include "prefs/ListDriver.h"
#include "prefs/Specifier.h"
#include "prefs/TableCell.h"
#include "sim/steps/Step.h"
#include "sim/steps/StepContext.h"
#include "sim/steps/StepText.h"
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
#include <charconv>
#include <climits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <system_error>

namespace sim {

namespace {

// The pages from the window's root to the top one, by navigation title.
std::string pagePath(ui::Application& application)
{
    auto window = application.topWindow();
    if (!window || !window->rootViewController())
        return "no page is shown";
    std::string path;
    auto page = window->rootViewController();
    // Each round handles one controller and then moves to what it presents. The limit of 64 ends
    // the walk should the presentations form a circle.
    for (int depth = 0; page && depth < 64; ++depth) {
        // A navigation controller contributes the titles of its stack, not its own. A stack of
        // Settings and General that presents Mail reads `pages: Settings > General | presented: >
        // Mail`, with each title in quotes.
        if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(page)) {
            for (const auto& child : navigation->viewControllers())
                path += (path.empty() ? "" : " > ") + inQuotes(child->navigationItem()->title());
        } else {
            path += (path.empty() ? "" : " > ") + inQuotes(page->navigationItem()->title());
        }
        auto presented = page->presentedViewController();
        // A controller that gives itself as presented ends the walk, so its title is not repeated.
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
        // The ordered JSON keeps keys in the order they are added, so lines start with the class.
        // Keys the dump lacks are left out, and dump() without an indent keeps each panel on one
        // line.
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
    // A view whose dump has no `hidden` or `alpha` key counts as visible and opaque. Returning
    // here leaves out the subviews too, as they cannot be seen in a hidden parent.
    if (view.value("hidden", false) || view.value("alpha", 1.0) < 0.01)
        return;
    for (const char* key : { "title", "label", "text", "accessibilityLabel" }) {
        // The string test must come before get, which throws on another type. Empty texts are
        // dropped, and a text already in the list is not added again, so the list keeps the order
        // of first appearance.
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

// Describes the screen for a failed tap or key press. A panel on top takes the touches, so its
// texts alone are given when there is one; otherwise the page path and the window's texts are.
std::string screenSummary(ui::Application& application)
{
    std::vector<std::string> texts;
    if (auto panel = application.topPanel()) {
        collectTexts(ui::ScreenDump::describeView(*panel), texts);
        return "on the top alert or sheet: " + inQuotesList(texts);
    }
    if (auto window = application.topWindow()) {
        // Layout is brought up to date before the dump, so that the texts are those of the current
        // views.
        window->layoutIfNeeded();
        collectTexts(ui::ScreenDump::describeView(*window), texts);
    }
    return pagePath(application) + "\non screen: " + inQuotesList(texts);
}

// The text a view shows, as the dump shows it (a secure field's bullets, say).
std::optional<std::string> shownText(const ui::View& view)
{
    nlohmann::ordered_json entry = ui::ScreenDump::describeView(view);
    // The first of these keys that holds a string wins, even an empty one: a view with the text ""
    // and the title Done yields "".
    for (const char* key : { "text", "title", "label" }) {
        if (auto found = entry.find(key); found != entry.end() && found->is_string())
            return found->get<std::string>();
    }
    return std::nullopt;
}

// Climbs from the view to the page, both included, and fails at the first hidden or transparent
// one. What lies above the page is not looked at, so the answer is about the page alone.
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
    // Tag 0 is passed over, being what a view has when nobody set one. A tag used by several views
    // is listed once.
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
        // A group only divides the list into sections; it is not a row that a step could tap.
        if (specifier->cellKind() == prefs::CellKind::Group)
            continue;
        std::string row = specifier->identifier();
        if (specifier->label() != row)
            row += " " + inQuotes(specifier->label());
        rows += (rows.empty() ? "" : ", ") + row;
    }
    return "rows: " + (rows.empty() ? std::string("(none)") : rows);
}

// Turns a driver's result into the step's. The two empty arguments are the expected and found
// texts, which an action does not have, and the screen is described only on failure.
StepResult fromDriver(const ui::Driver::Result& result, ui::Application& application)
{
    if (result)
        return StepResult::done();
    return StepResult::failed(result.message, {}, {}, screenSummary(application));
}

StepResult tap(StepContext&, const Step& step, ui::Application& application)
{
    return fromDriver(ui::Driver(application).tapControl(step.argument(0)), application);
}

StepResult tapAt(StepContext&, const Step& step, ui::Application& application)
{
    return fromDriver(
        ui::Driver(application).tapPoint({ step.number(0), step.number(1) }), application);
}

// Takes no target: the driver types into whichever field has the focus, so an earlier step must
// have given it one.
StepResult type(StepContext&, const Step& step, ui::Application& application)
{
    return fromDriver(ui::Driver(application).typeText(step.argument(0)), application);
}

StepResult deleteBackward(StepContext&, const Step&, ui::Application& application)
{
    return fromDriver(ui::Driver(application).deleteBackward(), application);
}

StepResult pressReturn(StepContext&, const Step&, ui::Application& application)
{
    return fromDriver(ui::Driver(application).pressReturn(), application);
}

// What became of a row action, with the page's rows when it failed.
StepResult fromListDriver(const ui::Driver::Result& result, ui::Application& application)
{
    if (result)
        return StepResult::done();
    std::string context = pagePath(application);
    // The page in front may be no list page, and then the rows are left out. Open panels are added
    // after them, since an alert over the list is a likely reason for a failed row action.
    if (auto list = prefs::ListDriver(application).frontListController())
        context += "\n" + rowSummary(*list);
    if (auto panel = application.topPanel())
        context += "\n" + panelSummary(application);
    return StepResult::failed(result.message, {}, {}, context);
}

StepResult tapRow(StepContext&, const Step& step, ui::Application& application)
{
    return fromListDriver(
        prefs::ListDriver(application).tapSpecifier(step.argument(0)), application);
}

// The table allows only `on` and `off`, so anything but `on` means off.
StepResult setSwitch(StepContext&, const Step& step, ui::Application& application)
{
    return fromListDriver(
        prefs::ListDriver(application).setSwitch(step.argument(0), step.argument(1) == "on"),
        application);
}

StepResult expectAlert(StepContext&, const Step& step, ui::Application& application)
{
    // Null both when nothing is on top and when the panel on top is an action sheet. An alert
    // further down does not satisfy the step.
    auto alert = std::dynamic_pointer_cast<ui::AlertView>(application.topPanel());
    // Goes by the number of arguments and not by their content, so a message given as "" demands
    // an alert with an empty message, while leaving it out accepts any.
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

StepResult expectNoAlert(StepContext&, const Step&, ui::Application& application)
{
    const auto& panels = application.panels();
    // Searches all panels, not just the top one, so an alert beneath an action sheet still fails
    // the step. Action sheets themselves are allowed.
    auto alert = std::find_if(panels.begin(), panels.end(), [](const auto& panel) {
        return std::dynamic_pointer_cast<ui::AlertView>(panel) != nullptr;
    });
    if (alert == panels.end())
        return StepResult::done();
    return StepResult::failed("alerts", "no alert",
        inQuotes(std::static_pointer_cast<ui::AlertView>(*alert)->title()),
        panelSummary(application));
}

StepResult expectButtons(StepContext&, const Step& step, ui::Application& application)
{
    auto panel = application.topPanel();
    std::string expected = inQuotesList(step.arguments);
    if (!panel)
        return StepResult::failed("the buttons of the top alert or sheet", expected,
            "no alert or sheet", panelSummary(application));
    // Compares whole lists: the same titles, in the same order, with none missing or left over.
    // Expecting OK and Cancel fails against Cancel and OK.
    if (panel->buttonTitles() == step.arguments)
        return StepResult::done();
    return StepResult::failed("the buttons of the top alert or sheet", expected,
        inQuotesList(panel->buttonTitles()), panelSummary(application));
}

StepResult expectTitle(StepContext&, const Step& step, ui::Application& application)
{
    auto page = application.frontViewController();
    // The title is read only when there is a page, so a screen without one fails with `no page` as
    // what was found.
    std::string found = page ? inQuotes(page->navigationItem()->title()) : "no page";
    if (page && page->navigationItem()->title() == step.argument(0))
        return StepResult::done();
    return StepResult::failed(
        "the top page's title", inQuotes(step.argument(0)), found, pagePath(application));
}

// Reduces what is on the page to a text of the same form as the expected one, such as shown
// followed by the quoted text, so that a single comparison checks state and text together.
StepResult expectTag(StepContext&, const Step& step, ui::Application& application)
{
    long long tag = 0;
    const std::string& tagText = step.argument(0);
    // The result of the parse is not looked at, so this depends on the table's Integer parameter
    // having admitted only a number.
    std::from_chars(tagText.data(), tagText.data() + tagText.size(), tag);
    const std::string& state = step.argument(1);
    bool withText = step.arguments.size() > 2;
    std::string expected = state + (withText ? " " + inQuotes(step.argument(2)) : "");

    auto page = application.frontViewController();
    // Asks isViewLoaded first, so that merely looking does not make the page load its view. A page
    // not yet loaded counts as having no tagged views.
    std::shared_ptr<ui::View> pageView = page && page->isViewLoaded() ? page->view() : nullptr;
    std::shared_ptr<ui::View> view;
    // The number is read as a long long and checked before it is narrowed. Cast straight to a
    // 32-bit int, 4294967297 would turn into 1 and find the wrong view; here it is simply absent.
    if (pageView && tag >= INT_MIN && tag <= INT_MAX)
        view = pageView->viewWithTag(static_cast<int>(tag));

    std::string found = "absent";
    std::optional<std::string> text;
    if (view) {
        found = isShown(*view, *pageView) ? "shown" : "hidden";
        text = shownText(*view);
        // The text joins the comparison only when the step gave one, so `expect tag 7 shown`
        // passes whatever the view says.
        if (withText)
            found += " " + (text ? inQuotes(*text) : std::string("(no text)"));
    }
    if (found == expected)
        return StepResult::done();

    std::string context = pagePath(application);
    if (view) {
        // Two kinds of help: a view in the wrong state is dumped in full, while for a missing view
        // the tags that do exist on the page are listed.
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

// Some view of the top page shows the text (present), or none does: its labels, buttons, rows
// and fields as the screen dump shows them, leaving out what is hidden or fully transparent.
StepResult expectText(StepContext&, const Step& step, ui::Application& application, bool present)
{
    const std::string& text = step.argument(0);
    auto page = application.frontViewController();
    std::vector<std::string> texts;
    if (page && page->isViewLoaded()) {
        // The layout comes before the dump, so that texts set since the last pass are seen where
        // they now stand.
        page->view()->layoutIfNeeded();
        // Only the page's own view is read, so the text of an alert above it is not found. Without
        // a loaded page the list stays empty, and `expect no-text` passes.
        collectTexts(ui::ScreenDump::describeView(*page->view()), texts);
    }
    // Matches whole texts: Save is not found in a label that reads Save all.
    bool found = std::find(texts.begin(), texts.end(), text) != texts.end();
    if (found == present)
        return StepResult::done();
    return StepResult::failed("the text " + inQuotes(text) + " on the top page",
        present ? "shown" : "not shown", found ? "shown" : "not shown",
        pagePath(application) + "\non the page: " + inQuotesList(texts));
}

StepResult expectRow(StepContext&, const Step& step, ui::Application& application, bool present)
{
    const std::string& identifier = step.argument(0);
    auto list = prefs::ListDriver(application).frontListController();
    // Fails both forms of the step, so `expect no-row` does not pass merely because some other
    // kind of page is in front.
    if (!list)
        return StepResult::failed("the top page is no list page", {}, {}, pagePath(application));
    bool found = list->specifierForID(identifier) != nullptr;
    if (found == present)
        return StepResult::done();
    return StepResult::failed("row " + identifier, present ? "present" : "absent",
        found ? "present" : "absent", pagePath(application) + "\n" + rowSummary(*list));
}

StepResult expectSwitch(StepContext&, const Step& step, ui::Application& application)
{
    const std::string& identifier = step.argument(0);
    auto list = prefs::ListDriver(application).frontListController();
    if (!list)
        return StepResult::failed("the top page is no list page", {}, {}, pagePath(application));
    // Built here, before the row is scrolled, because both later failures about the row and its
    // switch share it.
    std::string context = pagePath(application) + "\n" + rowSummary(*list);
    auto specifier = list->specifierForID(identifier);
    if (!specifier)
        return StepResult::failed("no row " + identifier + " on the page", {}, {}, context);
    // The row is scrolled on screen first, as a person scrolls to look at it.
    if (auto path = list->indexPathForSpecifier(*specifier)) {
        list->table()->layoutIfNeeded();
        list->table()->scrollToRowAtIndexPath(*path, ui::TableViewScrollPosition::None);
    }
    // Follows the scrolling because only a cell the table has already made is asked for, and none
    // is made here. A row without a cell and a cell without a control end in the same failure.
    auto cell = list->cachedCellForSpecifier(*specifier);
    auto control = cell ? cell->control() : nullptr;
    if (!control)
        return StepResult::failed("row " + identifier + " has no switch", {}, {}, context);
    std::string found = control->isOn() ? "on" : "off";
    if (found == step.argument(1))
        return StepResult::done();
    return StepResult::failed("switch " + identifier, step.argument(1), found, context);
}

// Without a pictures folder the step prints a note and still succeeds, so the same script runs
// with or without pictures.
StepResult shot(StepContext& context, const Step& step, ui::Application& application)
{
    if (!context.shotsFolder()) {
        context.err() << "note: no picture " << step.argument(0)
                      << ".png, as no --shots folder was named\n";
        return StepResult::done();
    }
    std::error_code error;
    // This form reports trouble through error instead of throwing, and a folder that already
    // exists is no error. The test below checks error first, so no picture is attempted when the
    // folder could not be made.
    std::filesystem::create_directories(*context.shotsFolder(), error);
    std::filesystem::path path = *context.shotsFolder() / (step.argument(0) + ".png");
    if (error || !ui::Renderer::writeScreenPng(application, path, context.pictureScale()))
        return StepResult::failed("cannot write the picture " + path.string());
    // Recorded only once the picture has been written, so the list of shots names no failed one.
    context.addShot(path);
    return StepResult::done();
}

StepResult dump(StepContext& context, const Step&, ui::Application& application)
{
    // The 2 is the indent, which spreads the JSON over several lines, unlike the one-line dumps in
    // failure messages.
    context.out() << ui::ScreenDump::capture(application).dump(2) << '\n';
    return StepResult::done();
}

StepResult launch(StepContext& context, const Step& step)
{
    return context.launch(step, step.argument(0));
}

// Reports success in every case, even where the press changes nothing; a script that depends on
// the outcome has to check it with `expect front`.
StepResult home(StepContext& context, const Step&)
{
    context.pressHome();
    return StepResult::done();
}

// Refuses `expect tag 7 hidden Done` and accepts `expect tag 7 hidden`. An empty optional means
// the step is fine. expectTag itself makes no such distinction and would compare the text of a
// hidden view as well.
std::optional<std::string> tagTextOnlyWhenShown(const Step& step)
{
    if (step.arguments.size() > 2 && step.argument(1) != "shown")
        return "a text can only be expected of a shown view";
    return std::nullopt;
}

} // namespace

// The functions read arguments by position and trust the parameter kinds given here: Number for
// the point of `tap-at`, Integer for the tag, Choice for the states. Loosening a kind therefore
// means adding a check to the function.
std::vector<StepEntry> ScreenSteps::entries()
{
    using Kind = ParameterKind;
    // Shared by `switch` and `expect switch`. The words must stay as they are, since expectSwitch
    // compares its own `on` and `off` with the argument.
    const Parameter onOff { "on|off", Kind::Choice, { "on", "off" } };
    const Parameter identifier { "ID" };
    return {
        { { "launch", { { "BUNDLE-ID" } } },
            "Starts the application, or brings it forward; it is now in front. Fails while the "
            "screen is locked.",
            launch },
        { { "open", { { "LABEL" } } }, "Taps the list row with that label on the top list page.",
            onFrontApplication(tapRow) },
        { { "tap", { { "TITLE" } } },
            "Taps a button of the top alert or sheet, or a control of the front window, by its "
            "title or label.",
            onFrontApplication(tap) },
        { { "tap-row", { identifier } },
            "Taps the list row of the specifier with that id on the top list page.",
            onFrontApplication(tapRow) },
        { { "tap-at", { { "X", Kind::Number }, { "Y", Kind::Number } } },
            "Taps the point, in screen points.", onFrontApplication(tapAt) },
        { { "switch", { identifier, onOff } },
            "Sets the switch of the specifier with that id as a touch would.",
            onFrontApplication(setSwitch) },
        { { "type", { { "TEXT" } } }, "Types into the focused text field.",
            onFrontApplication(type) },
        { { "delete" }, "One backspace in the focused text field.",
            onFrontApplication(deleteBackward) },
        { { "return" }, "The return key.", onFrontApplication(pressReturn) },
        { { "home" },
            "The home button: the home screen comes to the front. Changes nothing while the "
            "screen is locked.",
            home },
        { { "expect alert", { { "TITLE" }, { "MESSAGE", Kind::OptionalText } } },
            "The top alert has this title (and this message, when given).",
            onFrontApplication(expectAlert) },
        { { "expect no-alert" }, "No alert is shown.", onFrontApplication(expectNoAlert) },
        { { "expect buttons", { { "TITLE...", Kind::Texts } } },
            "The top alert's or action sheet's buttons are these, in order.",
            onFrontApplication(expectButtons) },
        { { "expect title", { { "TITLE" } } }, "The top page's navigation title is this.",
            onFrontApplication(expectTitle) },
        { { "expect row", { identifier } }, "The top list page has the specifier with that id.",
            onFrontApplication(withArguments<expectRow, true>) },
        { { "expect no-row", { identifier } },
            "The top list page lacks the specifier with that id.",
            onFrontApplication(withArguments<expectRow, false>) },
        { { "expect text", { { "TEXT" } } },
            "Some view of the top page (a label, button, row or field) shows this text.",
            onFrontApplication(withArguments<expectText, true>) },
        { { "expect no-text", { { "TEXT" } } }, "No view of the top page shows this text.",
            onFrontApplication(withArguments<expectText, false>) },
        { { "expect switch", { identifier, onOff } },
            "The switch of the specifier with that id shows this state.",
            onFrontApplication(expectSwitch) },
        { { "expect tag",
              { { "N", Kind::Integer },
                  { "shown|hidden|absent", Kind::Choice, { "shown", "hidden", "absent" } },
                  { "TEXT", Kind::OptionalText } },
              tagTextOnlyWhenShown },
            "The first view with tag N on the top page is shown (with this text), hidden, or "
            "absent.",
            onFrontApplication(expectTag) },
        { { "shot", { { "NAME", Kind::ShotName } } },
            "Writes a picture of the screen in front as NAME.png into the pictures folder.",
            onFrontApplication(shot) },
        { { "dump" }, "Prints the screen dump (JSON).", onFrontApplication(dump) },
    };
}

} // namespace sim
