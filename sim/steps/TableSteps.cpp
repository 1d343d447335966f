#include "sim/steps/TableSteps.h"

#include "sim/steps/Step.h"
#include "sim/steps/StepContext.h"
#include "sim/steps/StepText.h"
#include "ui/Application.h"
#include "ui/Driver.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace sim {

namespace {

// The argument as a whole number of at least `least`, or nothing.
std::optional<int> wholeNumber(const std::string& text, int least)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least)
        return std::nullopt;
    return value;
}

// The first table of the top page's view, depth first in subview order.
std::shared_ptr<ui::TableView> findTable(const std::shared_ptr<ui::View>& view)
{
    if (!view)
        return nullptr;
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(view))
        return table;
    for (const auto& subview : view->subviews()) {
        if (auto table = findTable(subview))
            return table;
    }
    return nullptr;
}

std::shared_ptr<ui::TableView> topTable(ui::Application& application)
{
    auto window = application.topWindow();
    auto page = window ? window->frontViewController() : nullptr;
    if (!page || !page->isViewLoaded())
        return nullptr;
    window->layoutIfNeeded();
    return findTable(page->view());
}

std::string headerOf(ui::TableView& table, int section)
{
    return table.headerTitle(section).value_or("");
}

std::vector<std::string> rowLabels(ui::TableView& table, int section)
{
    std::vector<std::string> labels;
    const int rows = table.numberOfRowsInSection(section);
    labels.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    for (int row = 0; row < rows; ++row)
        labels.push_back(table.labelForRowAtIndexPath({ section, row }));
    return labels;
}

// Every section with its header and its rows, one a line, for failure messages.
std::string tableSummary(ui::TableView& table)
{
    std::string summary;
    for (int section = 0; section < table.numberOfSections(); ++section)
        summary += std::string(summary.empty() ? "" : "\n") + "section " + std::to_string(section)
            + " " + inQuotes(headerOf(table, section)) + ": "
            + inQuotesList(rowLabels(table, section));
    return summary.empty() ? "the table has no sections" : summary;
}

StepResult noTable()
{
    return StepResult::failed("the top page shows no table");
}

StepResult fromTableDriver(const ui::Driver::Result& result, ui::Application& application)
{
    if (result)
        return StepResult::done();
    auto table = topTable(application);
    return StepResult::failed(result.message, {}, {}, table ? tableSummary(*table) : "");
}

StepResult deleteRow(StepContext&, const Step& step, ui::Application& application)
{
    int ordinal = step.arguments.size() > 1 ? *wholeNumber(step.argument(1), 1) : 1;
    return fromTableDriver(
        ui::Driver(application).tapEditingControl(step.argument(0), ordinal), application);
}

StepResult moveRow(StepContext&, const Step& step, ui::Application& application)
{
    std::size_t place = step.arguments.size() - 2;
    int ordinal = place > 1 ? *wholeNumber(step.argument(1), 1) : 1;
    ui::IndexPath proposed { *wholeNumber(step.argument(place), 0),
        *wholeNumber(step.argument(place + 1), 0) };
    return fromTableDriver(
        ui::Driver(application).moveRow(step.argument(0), proposed, ordinal), application);
}

StepResult tapIndex(StepContext&, const Step& step, ui::Application& application)
{
    return fromTableDriver(ui::Driver(application).tapIndexTitle(step.argument(0)), application);
}

StepResult expectSections(StepContext&, const Step& step, ui::Application& application)
{
    auto table = topTable(application);
    if (!table)
        return noTable();
    std::vector<std::string> headers;
    const int sections = table->numberOfSections();
    headers.reserve(static_cast<std::size_t>(std::max(sections, 0)));
    for (int section = 0; section < sections; ++section)
        headers.push_back(headerOf(*table, section));
    if (headers == step.arguments)
        return StepResult::done();
    return StepResult::failed("the section headers of the top page's table",
        inQuotesList(step.arguments), inQuotesList(headers), tableSummary(*table));
}

StepResult expectRows(StepContext&, const Step& step, ui::Application& application)
{
    auto table = topTable(application);
    if (!table)
        return noTable();
    int section = static_cast<int>(step.number(0));
    std::string what = "the rows of section " + std::to_string(section);
    if (section >= table->numberOfSections())
        return StepResult::failed(what,
            inQuotesList({ step.arguments.begin() + 1, step.arguments.end() }),
            "the table has " + std::to_string(table->numberOfSections()) + " sections",
            tableSummary(*table));
    std::vector<std::string> expected(step.arguments.begin() + 1, step.arguments.end());
    auto labels = rowLabels(*table, section);
    if (labels == expected)
        return StepResult::done();
    return StepResult::failed(
        what, inQuotesList(expected), inQuotesList(labels), tableSummary(*table));
}

std::optional<std::string> ordinalRule(const Step& step)
{
    if (step.arguments.size() > 1 && !wholeNumber(step.argument(1), 1))
        return "N must be a whole number from 1";
    return std::nullopt;
}

std::optional<std::string> moveRule(const Step& step)
{
    std::size_t count = step.arguments.size();
    if (count < 3 || count > 4)
        return "move-row takes LABEL [N] SECTION ROW";
    if (count == 4 && !wholeNumber(step.argument(1), 1))
        return "N must be a whole number from 1";
    if (!wholeNumber(step.argument(count - 2), 0) || !wholeNumber(step.argument(count - 1), 0))
        return "SECTION and ROW must be whole numbers from 0";
    return std::nullopt;
}

std::optional<std::string> sectionRule(const Step& step)
{
    if (!wholeNumber(step.argument(0), 0))
        return "SECTION must be a whole number from 0";
    return std::nullopt;
}

} // namespace

std::vector<StepEntry> TableSteps::entries()
{
    using Kind = ParameterKind;
    const Parameter label { "LABEL" };
    return {
        { { "delete-row", { label, { "N", Kind::OptionalText } }, ordinalRule },
            "Taps the delete control of the row with that label on the top page's table (the "
            "Nth of equal labels, from 1), which shows its confirmation button.",
            onFrontApplication(deleteRow) },
        { { "move-row", { label, { "[N] SECTION ROW", Kind::Texts } }, moveRule },
            "Drags the row with that label to the proposed position (0-based section and row); "
            "the table's delegate decides where it lands.",
            onFrontApplication(moveRow) },
        { { "tap-index", { { "LETTER" } } },
            "Taps the letter in the side index of the top page's table, which takes the table to "
            "the section the page names for it.",
            onFrontApplication(tapIndex) },
        { { "expect sections", { { "HEADER...", Kind::Texts } } },
            "The section headers of the top page's table, in order (an empty header as \"\").",
            onFrontApplication(expectSections) },
        { { "expect rows", { { "SECTION", Kind::Integer }, { "LABEL...", Kind::Texts } },
              sectionRule },
            "The labels of that section's rows, in order (none: the section is empty).",
            onFrontApplication(expectRows) },
    };
}

} // namespace sim
