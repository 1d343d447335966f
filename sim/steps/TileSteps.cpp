#include "sim/steps/TileSteps.h"

#include "pane/widgets/AppsCustomView.h"
#include "sim/steps/Step.h"
#include "sim/steps/StepContext.h"
#include "sim/steps/StepText.h"
#include "ui/ActionSheet.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Driver.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressBarHUD.h"
#include "ui/ProgressView.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace sim {

namespace {

using kestrum::AppsCustomView;
using Tiles = std::vector<std::shared_ptr<AppsCustomView>>;

std::string number(double value)
{
    nlohmann::json json(value);
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        json = static_cast<long long>(value);
    return json.dump();
}

std::shared_ptr<ui::View> topPageView(ui::Application& application)
{
    auto page = application.frontViewController();
    return page && page->isViewLoaded() ? page->view() : nullptr;
}

// The first view of the kind in the tree, depth first, in subview order.
template <class Kind> std::shared_ptr<Kind> findFirst(const std::shared_ptr<ui::View>& view)
{
    if (!view)
        return nullptr;
    if (auto found = std::dynamic_pointer_cast<Kind>(view))
        return found;
    for (const auto& subview : view->subviews()) {
        if (auto found = findFirst<Kind>(subview))
            return found;
    }
    return nullptr;
}

void collectTiles(const std::shared_ptr<ui::View>& view, Tiles& tiles)
{
    if (auto tile = std::dynamic_pointer_cast<AppsCustomView>(view)) {
        tiles.push_back(tile);
        return;
    }
    for (const auto& subview : view->subviews())
        collectTiles(subview, tiles);
}

// The tiles of the top page, in layout order.
Tiles topTiles(ui::Application& application)
{
    Tiles tiles;
    if (auto view = topPageView(application))
        collectTiles(view, tiles);
    return tiles;
}

std::string tileName(const AppsCustomView& tile)
{
    return tile.appDictionary().get("AppName").description();
}

std::string tileList(const Tiles& tiles)
{
    std::string names;
    for (const auto& tile : tiles)
        names += (names.empty() ? "" : " ") + inQuotes(tileName(*tile));
    return names.empty() ? "(no tiles)" : names;
}

bool isWholeNumber(const std::string& text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 1;
}

// A tile reference: NAME, then N (the Nth tile of that name, from 1) when the next argument
// is a whole number and more arguments than `after` follow it.
struct TileReference {
    std::string name;
    int ordinal { 1 };
    std::size_t next { 1 }; // index of the first argument after the reference
};

TileReference tileReference(const Step& step, std::size_t after)
{
    TileReference reference { step.argument(0) };
    if (step.arguments.size() > 1 + after && isWholeNumber(step.argument(1))) {
        reference.ordinal = std::stoi(step.argument(1));
        reference.next = 2;
    }
    return reference;
}

std::shared_ptr<AppsCustomView> findTile(const Tiles& tiles, const TileReference& reference)
{
    int seen = 0;
    for (const auto& tile : tiles) {
        if (tileName(*tile) == reference.name && ++seen == reference.ordinal)
            return tile;
    }
    return nullptr;
}

std::string describe(const TileReference& reference)
{
    return "the tile " + inQuotes(reference.name)
        + (reference.ordinal > 1 ? " #" + std::to_string(reference.ordinal) : "");
}

StepResult noSuchTile(const TileReference& reference, const Tiles& tiles)
{
    return StepResult::failed(
        describe(reference) + " is not on the top page", {}, {}, "tiles: " + tileList(tiles));
}

bool badgeShown(const std::shared_ptr<ui::ImageView>& badge, const AppsCustomView& tile)
{
    return badge && !badge->isHidden() && badge->superview().get() == &tile;
}

// Scrolls the tile into the part of its scroll view that the window shows, as a finger
// would: a page's scroll view is as tall as the screen but begins under the navigation bar,
// so its lower end lies below the screen.
void scrollIntoSight(ui::ScrollView& scrollView, const AppsCustomView& tile)
{
    gfx::Rect wanted = tile.frame();
    if (const ui::Window* window = scrollView.window()) {
        gfx::Rect shown = scrollView.convertRectToView(scrollView.bounds(), nullptr);
        gfx::Rect screen = window->bounds();
        double above = std::max(0.0, screen.minY() - shown.minY());
        double below = std::max(0.0, shown.maxY() - screen.maxY());
        wanted = { wanted.minX(), wanted.minY() - above, wanted.width(),
            wanted.height() + above + below };
    }
    scrollView.scrollRectToVisible(wanted);
}

StepResult tapTile(StepContext&, const Step& step, ui::Application& application)
{
    auto tiles = topTiles(application);
    TileReference reference = tileReference(step, 0);
    auto tile = findTile(tiles, reference);
    if (!tile)
        return noSuchTile(reference, tiles);
    if (auto scrollView = std::dynamic_pointer_cast<ui::ScrollView>(tile->superview()))
        scrollIntoSight(*scrollView, *tile);
    const auto& icon = tile->iconButton();
    ui::Driver driver(application);
    gfx::Point centre;
    if (auto reached = driver.reach(*icon, centre); !reached)
        return StepResult::failed(
            "the tile '" + reference.name + "' cannot be tapped: " + reached.message);
    if (auto result = driver.tapPoint(centre); !result)
        return StepResult::failed(result.message);
    return StepResult::done();
}

// What one word of `expect tile` says of the tile; nothing for a word it does not know.
std::optional<bool> tileHolds(const AppsCustomView& tile, const std::string& word)
{
    const std::pair<const char*, std::function<bool()>> words[] = {
        { "locked", [&] { return badgeShown(tile.lockBadge(), tile); } },
        { "unlocked", [&] { return !badgeShown(tile.lockBadge(), tile); } },
        { "custom", [&] { return badgeShown(tile.customBadge(), tile); } },
        { "not-custom", [&] { return !badgeShown(tile.customBadge(), tile); } },
        { "warning", [&] { return badgeShown(tile.warningBadge(), tile); } },
        { "not-warning", [&] { return !badgeShown(tile.warningBadge(), tile); } },
        { "faded", [&] { return std::fabs(tile.alpha() - 0.5) < 1e-9; } },
        { "opaque", [&] { return std::fabs(tile.alpha() - 1) < 1e-9; } },
        { "clear", [&] { return std::fabs(tile.alpha()) < 1e-9; } },
    };
    for (const auto& [name, holds] : words) {
        if (word == name)
            return holds();
    }
    return std::nullopt;
}

std::string tileState(const AppsCustomView& tile)
{
    std::string state;
    for (const char* word : { "locked", "unlocked", "custom", "not-custom", "warning",
             "not-warning", "faded", "opaque", "clear" }) {
        if (tileHolds(tile, word).value_or(false))
            state += (state.empty() ? "" : " ") + std::string(word);
    }
    return state + " (alpha " + number(tile.alpha()) + ")";
}

StepResult expectTile(StepContext&, const Step& step, ui::Application& application)
{
    auto tiles = topTiles(application);
    TileReference reference = tileReference(step, 1);
    auto tile = findTile(tiles, reference);
    std::vector<std::string> words(step.arguments.begin() + reference.next, step.arguments.end());
    if (words.size() == 1 && words[0] == "absent") {
        if (!tile)
            return StepResult::done();
        return StepResult::failed(describe(reference), "absent", "shown", tileList(tiles));
    }
    if (!tile)
        return noSuchTile(reference, tiles);
    for (const std::string& word : words) {
        auto holds = tileHolds(*tile, word);
        if (!holds)
            return StepResult::scriptError("'" + word
                + "' is not a tile word (locked, unlocked, custom, not-custom, warning, "
                  "not-warning, faded, opaque, clear, absent)");
        if (!*holds)
            return StepResult::failed(describe(reference), word, tileState(*tile));
    }
    return StepResult::done();
}

StepResult expectTiles(StepContext&, const Step& step, ui::Application& application)
{
    auto tiles = topTiles(application);
    std::vector<std::string> names;
    for (const auto& tile : tiles)
        names.push_back(tileName(*tile));
    if (names == step.arguments)
        return StepResult::done();
    std::string expected;
    for (const auto& name : step.arguments)
        expected += (expected.empty() ? "" : " ") + inQuotes(name);
    return StepResult::failed(
        "the tiles of the top page", expected.empty() ? "(no tiles)" : expected, tileList(tiles));
}

StepResult expectTileAt(StepContext&, const Step& step, ui::Application& application)
{
    auto tiles = topTiles(application);
    TileReference reference = tileReference(step, 2);
    if (step.arguments.size() != reference.next + 2)
        return StepResult::scriptError("expect tile-at takes NAME [N] X Y");
    auto tile = findTile(tiles, reference);
    if (!tile)
        return noSuchTile(reference, tiles);
    double x = 0;
    double y = 0;
    try {
        x = std::stod(step.argument(reference.next));
        y = std::stod(step.argument(reference.next + 1));
    } catch (const std::exception&) {
        return StepResult::scriptError("X and Y must be numbers");
    }
    gfx::Point origin = tile->frame().origin;
    if (origin.x == x && origin.y == y)
        return StepResult::done();
    return StepResult::failed("the origin of " + describe(reference), number(x) + " " + number(y),
        number(origin.x) + " " + number(origin.y));
}

StepResult expectContentSize(StepContext&, const Step& step, ui::Application& application)
{
    auto scrollView = findFirst<ui::ScrollView>(topPageView(application));
    if (!scrollView)
        return StepResult::failed("the top page has no scroll view");
    gfx::Size size = scrollView->contentSize();
    if (size.width == step.number(0) && size.height == step.number(1))
        return StepResult::done();
    return StepResult::failed("the content size of the top page's scroll view",
        number(step.number(0)) + " " + number(step.number(1)),
        number(size.width) + " " + number(size.height));
}

std::shared_ptr<ui::ProgressHUD> shownHud(ui::Application& application)
{
    auto hud = findFirst<ui::ProgressHUD>(topPageView(application));
    return hud && hud->isShown() ? hud : nullptr;
}

StepResult expectHud(StepContext&, const Step& step, ui::Application& application)
{
    auto hud = shownHud(application);
    if (!hud)
        return StepResult::failed(
            "the progress panel", inQuotes(step.argument(0)), "no panel on the top page");
    if (hud->text() == step.argument(0))
        return StepResult::done();
    return StepResult::failed(
        "the progress panel", inQuotes(step.argument(0)), inQuotes(hud->text()));
}

StepResult expectNoHud(StepContext&, const Step&, ui::Application& application)
{
    if (auto hud = shownHud(application))
        return StepResult::failed("a progress panel is shown: " + inQuotes(hud->text()));
    return StepResult::done();
}

StepResult expectProgress(StepContext&, const Step& step, ui::Application& application)
{
    auto hud = std::dynamic_pointer_cast<ui::ProgressBarHUD>(shownHud(application));
    std::string expected = number(step.number(0)) + " " + inQuotes(step.argument(1));
    if (!hud)
        return StepResult::failed(
            "the progress panel's bar and label", expected, "no panel with a bar on the top page");
    double progress = hud->progressView()->progress();
    const std::string& text = hud->label()->text();
    if (std::fabs(progress - step.number(0)) < 1e-6 && text == step.argument(1))
        return StepResult::done();
    return StepResult::failed(
        "the progress panel's bar and label", expected, number(progress) + " " + inQuotes(text));
}

std::shared_ptr<ui::ActionSheet> anySheet(ui::Application& application)
{
    for (const auto& panel : application.panels()) {
        if (auto sheet = std::dynamic_pointer_cast<ui::ActionSheet>(panel))
            return sheet;
    }
    return nullptr;
}

StepResult expectSheet(StepContext&, const Step& step, ui::Application& application)
{
    auto sheet = std::dynamic_pointer_cast<ui::ActionSheet>(application.topPanel());
    if (!sheet)
        return StepResult::failed(
            "the top action sheet", inQuotes(step.argument(0)), "no action sheet on top");
    if (sheet->title() == step.argument(0))
        return StepResult::done();
    return StepResult::failed(
        "the top action sheet", inQuotes(step.argument(0)), inQuotes(sheet->title()));
}

StepResult expectNoSheet(StepContext&, const Step&, ui::Application& application)
{
    if (auto sheet = anySheet(application))
        return StepResult::failed("an action sheet is shown: " + inQuotes(sheet->title()));
    return StepResult::done();
}

StepResult expectBarButton(StepContext&, const Step& step, ui::Application& application)
{
    auto page = application.frontViewController();
    if (!page)
        return StepResult::failed("no page is shown");
    auto item = page->navigationItem();
    std::shared_ptr<ui::BarButtonItem> button;
    std::string titles;
    for (const auto& candidate : { item->leftBarButtonItem(), item->rightBarButtonItem() }) {
        if (!candidate)
            continue;
        titles += (titles.empty() ? "" : " ") + inQuotes(candidate->title());
        if (!button && candidate->title() == step.argument(0))
            button = candidate;
    }
    if (!button)
        return StepResult::failed("no navigation-bar button " + inQuotes(step.argument(0)), {}, {},
            "buttons: " + (titles.empty() ? std::string("(none)") : titles));
    auto style = button->style();
    std::string state = std::string(button->isEnabled() ? "enabled" : "disabled") + " "
        + (style == ui::BarButtonItemStyle::Done
                ? "done"
                : (style == ui::BarButtonItemStyle::Bordered ? "bordered" : "plain"));
    for (std::size_t i = 1; i < step.arguments.size(); ++i) {
        const std::string& word = step.argument(i);
        bool holds = false;
        if (word == "enabled" || word == "disabled")
            holds = button->isEnabled() == (word == "enabled");
        else if (word == "done")
            holds = style == ui::BarButtonItemStyle::Done;
        else if (word == "bordered")
            holds = style == ui::BarButtonItemStyle::Bordered;
        else
            return StepResult::scriptError(
                "'" + word + "' is not a bar-button word (enabled, disabled, done, bordered)");
        if (!holds)
            return StepResult::failed(
                "the navigation-bar button " + inQuotes(step.argument(0)), word, state);
    }
    return StepResult::done();
}

} // namespace

std::optional<TileSteps::TileTap> TileSteps::tileTapped(
    ui::Application& application, const std::shared_ptr<ui::View>& hit)
{
    // The button the tap went to: the nearest of the view and its ancestors.
    std::shared_ptr<ui::Button> button;
    for (auto at = hit; at && !button; at = at->superview())
        button = std::dynamic_pointer_cast<ui::Button>(at);
    auto tile = button ? std::dynamic_pointer_cast<AppsCustomView>(button->superview()) : nullptr;
    if (!tile || tile->iconButton() != button)
        return std::nullopt;
    auto tiles = topTiles(application);
    if (std::find(tiles.begin(), tiles.end(), tile) == tiles.end())
        return std::nullopt;
    TileTap tap { tileName(*tile) };
    tap.named = std::count_if(tiles.begin(), tiles.end(), [&](const auto& other) {
        return tileName(*other) == tap.name;
    }) == 1;
    return tap;
}

std::vector<StepEntry> TileSteps::entries()
{
    using Kind = ParameterKind;
    const Parameter name { "NAME" };
    return {
        { { "tap-tile", { name, { "N", Kind::OptionalText } },
              [](const Step& step) -> std::optional<std::string> {
                  if (step.arguments.size() > 1 && !isWholeNumber(step.argument(1)))
                      return "N must be a whole number from 1";
                  return std::nullopt;
              } },
            "Taps the icon of the tile with that AppName on the top page (the Nth of equal "
            "names, from 1), scrolled into view.",
            onFrontApplication(tapTile) },
        { { "expect tile", { name, { "[N] WORD...", Kind::Texts } } },
            "Each word holds of the tile: locked/unlocked, custom/not-custom, "
            "warning/not-warning, faded (alpha 0.5), opaque (alpha 1), clear (alpha 0); absent "
            "alone: no such tile.",
            onFrontApplication(expectTile) },
        { { "expect tiles", { { "NAME...", Kind::Texts } } },
            "The AppNames of all tiles of the top page, in layout order (none: no tiles).",
            onFrontApplication(expectTiles) },
        { { "expect tile-at", { name, { "[N] X Y", Kind::Texts } } },
            "The tile's origin in its scroll view.", onFrontApplication(expectTileAt) },
        { { "expect content-size", { { "WIDTH", Kind::Number }, { "HEIGHT", Kind::Number } } },
            "The content size of the top page's first scroll view.",
            onFrontApplication(expectContentSize) },
        { { "expect hud", { { "TEXT" } } }, "A progress panel with this text is on the top page.",
            onFrontApplication(expectHud) },
        { { "expect no-hud" }, "No progress panel is on the top page.",
            onFrontApplication(expectNoHud) },
        { { "expect progress", { { "FRACTION", Kind::Number }, { "TEXT" } } },
            "The progress panel's bar stands at FRACTION and its label says TEXT.",
            onFrontApplication(expectProgress) },
        { { "expect sheet", { { "TITLE" } } }, "The top action sheet has this title.",
            onFrontApplication(expectSheet) },
        { { "expect no-sheet" }, "No action sheet is shown.", onFrontApplication(expectNoSheet) },
        { { "expect bar-button", { { "TITLE" }, { "WORD...", Kind::Texts } } },
            "A navigation-bar button of the top page with this title: enabled/disabled, "
            "done/bordered.",
            onFrontApplication(expectBarButton) },
    };
}

} // namespace sim
