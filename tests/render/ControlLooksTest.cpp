#include "RenderTest.h"
#include "TableContent.h"
#include "support/Snapshot.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/ProgressView.h"
#include "ui/Renderer.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

#include <gtest/gtest.h>

namespace {

using rendertest::RenderTest;
using rendertest::TableContent;

::testing::AssertionResult matches(const gfx::Surface& surface, const char* name)
{
    return testsupport::matchesGolden(surface, testsupport::goldenPath("render", name));
}

std::shared_ptr<ui::NavigationItem> item(std::string title,
    std::shared_ptr<ui::BarButtonItem> left = nullptr,
    std::shared_ptr<ui::BarButtonItem> right = nullptr)
{
    auto navigationItem = std::make_shared<ui::NavigationItem>(std::move(title));
    navigationItem->setLeftBarButtonItem(std::move(left));
    navigationItem->setRightBarButtonItem(std::move(right));
    return navigationItem;
}

// Three bars: the default style with a back button and a bordered button, the black style
// with a bordered and a done button, and a title too long for the room left, with a
// disabled button.
std::shared_ptr<ui::View> navigationBars()
{
    auto strip = ui::View::create({ 0, 0, 320, 3 * 44 + 2 * 6 });
    strip->setBackgroundColor(gfx::Color::white());
    auto withBack = std::make_shared<ui::NavigationBar>(gfx::Rect { 0, 0, 320, 44 });
    strip->addSubview(withBack);
    withBack->setItems({ item("Kestrum Pro"),
        item("Lock Apps", nullptr,
            ui::BarButtonItem::create("Edit", ui::BarButtonItemStyle::Bordered)) });

    auto black = std::make_shared<ui::NavigationBar>(gfx::Rect { 0, 50, 320, 44 });
    strip->addSubview(black);
    black->setBarStyle(ui::BarStyle::Black);
    black->setItems(
        { item("Password", ui::BarButtonItem::create("Cancel", ui::BarButtonItemStyle::Bordered),
            ui::BarButtonItem::create("Save", ui::BarButtonItemStyle::Done)) });

    auto crowded = std::make_shared<ui::NavigationBar>(gfx::Rect { 0, 100, 320, 44 });
    strip->addSubview(crowded);
    auto disabled = ui::BarButtonItem::create("Unlock All", ui::BarButtonItemStyle::Bordered);
    disabled->setEnabled(false);
    crowded->setItems(
        { item("Settings"), item("Locked Applications And Folders", nullptr, disabled) });
    return strip;
}

std::shared_ptr<ui::TableViewCell> switchRow(std::string text, bool on)
{
    auto cell = ui::TableViewCell::create();
    cell->textLabel()->setText(std::move(text));
    auto control = ui::Switch::create();
    control->setOn(on);
    cell->setAccessoryView(control);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

std::shared_ptr<ui::TableViewCell> fieldRow(
    std::string text, std::string placeholder, std::string typed)
{
    auto cell = ui::TableViewCell::create();
    cell->textLabel()->setText(std::move(text));
    cell->textLabel()->setFont(gfx::Font::boldSystem(17));
    auto field = ui::TextField::create({ 120, 11, 170, 22 });
    field->setFont(gfx::Font::system(17));
    field->setPlaceholder(std::move(placeholder));
    field->setSecureTextEntry(true);
    field->setText(std::move(typed));
    cell->contentView()->addSubview(field);
    return cell;
}

std::shared_ptr<ui::TableViewCell> linkRow(std::string text)
{
    auto cell = ui::TableViewCell::create();
    cell->textLabel()->setText(std::move(text));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

// The settings list of the product as a grouped table: switches, password fields (one
// empty with its placeholder, one masked), a footer and a row that opens a page.
std::shared_ptr<TableContent> settingsContent()
{
    return std::make_shared<TableContent>(std::vector<TableContent::Section> {
        { "Protection", std::nullopt, { { [] { return switchRow("Enabled", true); } }, { [] {
                                           return switchRow("Lock Settings", false);
                                       } } } },
        { "Password", "Between 2 and 15 characters.",
            { { [] { return fieldRow("New", "Required", ""); } },
                { [] { return fieldRow("Confirm", "Required", "secret"); } } } },
        { std::nullopt, std::nullopt, { { [] { return linkRow("Other Settings"); } } } },
    });
}

std::shared_ptr<ui::TableView> settingsTable(const std::shared_ptr<TableContent>& content)
{
    auto table = ui::TableView::create({ 0, 0, 320, 504 }, ui::TableViewStyle::Grouped);
    table->setDataSource(content);
    table->setDelegate(content);
    return table;
}

TEST_F(RenderTest, NavigationBarsInBothStyles)
{
    auto bars = navigationBars();
    EXPECT_TRUE(matches(ui::Renderer::renderView(*bars), "navigation-bars"));
    EXPECT_TRUE(matches(ui::Renderer::renderView(*bars, 2), "navigation-bars@2x"));
}

TEST_F(RenderTest, GroupedTableWithSwitchesAndFields)
{
    auto content = settingsContent();
    showInNavigation(settingsTable(content), "Kestrum Pro");
    EXPECT_TRUE(matches(ui::Renderer::renderScreen(application()), "grouped-table"));
}

// Titles that wrap: every line of the header sits above the rows, and the footer's lines end
// before the next section's header begins.
TEST_F(RenderTest, GroupedTableWithTitlesThatWrap)
{
    auto content = std::make_shared<TableContent>(std::vector<TableContent::Section> {
        { "Applications And Folders That Ask For The Password",
            "Locked applications ask for the password every time they open, and again whenever "
            "the phone wakes from sleep.",
            { { [] { return linkRow("Camera"); } }, { [] { return linkRow("Photos"); } } } },
        { "Other", std::nullopt, { { [] { return linkRow("Mail"); } } } },
    });
    auto table = ui::TableView::create({ 0, 0, 320, 400 }, ui::TableViewStyle::Grouped);
    table->setDataSource(content);
    table->setDelegate(content);
    table->layoutIfNeeded();
    EXPECT_TRUE(matches(ui::Renderer::renderView(*table), "grouped-titles-wrap"));
}

TEST_F(RenderTest, AlertWithSecureFieldOverTheSettings)
{
    auto content = settingsContent();
    showInNavigation(settingsTable(content), "Kestrum Pro");
    auto alert = ui::AlertView::create(
        "Enter Password", "Type your password to open the settings.", {}, "Cancel", { "OK" });
    alert->setAlertViewStyle(ui::AlertViewStyle::SecureTextInput);
    alert->show();
    alert->textFieldAtIndex(0)->typeText("1234");
    EXPECT_TRUE(matches(ui::Renderer::renderScreen(application()), "alert-secure-field"));
}

TEST_F(RenderTest, PlainTableWithHeadersAccessoriesAndSelection)
{
    auto cell = [](ui::TableViewCellStyle style, std::string text, std::string detail,
                    ui::TableViewCellAccessoryType accessory) {
        return TableContent::Row { [=] {
            auto made = ui::TableViewCell::create(style);
            made->textLabel()->setText(text);
            if (auto label = made->detailTextLabel())
                label->setText(detail);
            made->setAccessoryType(accessory);
            return made;
        } };
    };
    using Accessory = ui::TableViewCellAccessoryType;
    using Style = ui::TableViewCellStyle;
    auto content = std::make_shared<TableContent>(std::vector<TableContent::Section> {
        { "C", std::nullopt,
            { cell(Style::Default, "Camera", "", Accessory::Checkmark),
                cell(Style::Subtitle, "Contacts", "com.apple.MobileAddressBook",
                    Accessory::None) } },
        { "M", std::nullopt,
            { cell(Style::Value1, "Mail", "Locked", Accessory::DisclosureIndicator),
                cell(Style::Default, "Maps", "", Accessory::DetailDisclosureButton) } },
    });
    auto table = ui::TableView::create({ 0, 0, 320, 504 });
    table->setDataSource(content);
    table->setDelegate(content);
    auto navigation = showInNavigation(table, "Applications");
    navigation->navigationBar()->setBarStyle(ui::BarStyle::Black);
    table->layoutIfNeeded();
    table->selectRowAtIndexPath({ 1, 0 });
    EXPECT_TRUE(matches(ui::Renderer::renderScreen(application()), "plain-table"));
}

TEST_F(RenderTest, TableInEditingMode)
{
    auto row = [](std::string text, ui::TableViewCellEditingStyle editing, bool movable) {
        return TableContent::Row { [text] {
                                      auto made = ui::TableViewCell::create();
                                      made->textLabel()->setText(text);
                                      return made;
                                  },
            editing, movable };
    };
    using Editing = ui::TableViewCellEditingStyle;
    auto content = std::make_shared<TableContent>(
        std::vector<TableContent::Section> { { std::nullopt, std::nullopt,
            { row("Photos", Editing::Delete, true), row("Camera", Editing::Delete, false),
                row("Add Password", Editing::Insert, false) } } });
    auto table = ui::TableView::create({ 0, 0, 320, 132 });
    table->setDataSource(content);
    table->setDelegate(content);
    table->layoutIfNeeded();
    table->setEditing(true);
    ASSERT_TRUE(table->tapEditingControl({ 0, 1 }));
    EXPECT_TRUE(matches(ui::Renderer::renderView(*table), "table-editing"));
}

TEST_F(RenderTest, ActionSheetWithDestructiveAndCancelButtons)
{
    auto page = showPage();
    auto label = ui::Label::create({ 20, 20, 280, 30 }, "Reset everything?");
    page->addSubview(label);
    auto sheet = ui::ActionSheet::create(
        "This removes every password and lock.", {}, "Cancel", "Reset", { "Keep Locks" });
    sheet->showInView(*page);
    EXPECT_TRUE(matches(ui::Renderer::renderScreen(application()), "action-sheet"));
}

TEST_F(RenderTest, ProgressPanelWithLabelAndBar)
{
    auto page = showPage();
    page->setBackgroundColor(gfx::Color::rgb(0.77, 0.80, 0.84));
    auto hud = ui::ProgressHUD::create({ 60, 100, 200, 205 });
    hud->setText("Please Wait... Loading Applications");
    auto label = ui::Label::create({ 5, 164, 190, 20 }, "Loading...");
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(gfx::Color::white());
    label->setBackgroundColor(gfx::Color::clear());
    hud->addSubview(label);
    auto bar = ui::ProgressView::create(ui::ProgressViewStyle::Default, { 5, 185, 190, 25 });
    bar->setProgress(0.4);
    hud->addSubview(bar);
    hud->showInView(*page);
    EXPECT_TRUE(matches(ui::Renderer::renderScreen(application()), "progress-panel"));
}

// Buttons, labels, switches, text fields and progress bars in their states, on one sheet.
std::shared_ptr<ui::View> controlSheet()
{
    auto sheet = ui::View::create({ 0, 0, 320, 0 });
    sheet->setBackgroundColor(gfx::Color::white(0.93));
    double y = 10;

    auto rounded = [&](double x, std::string title, bool highlighted, bool enabled) {
        auto button = ui::Button::create(ui::ButtonType::RoundedRect, { x, y, 96, 37 });
        button->setTitle(std::move(title));
        button->setHighlighted(highlighted);
        button->setEnabled(enabled);
        sheet->addSubview(button);
    };
    rounded(8, "Save", false, true);
    rounded(112, "Pressed", true, true);
    rounded(216, "Disabled", false, false);
    y += 47;

    auto custom = ui::Button::create(ui::ButtonType::Custom, { 8, y, 120, 30 });
    custom->setTitle("Custom");
    custom->setTitleColor(gfx::Color::rgb(0.8, 0.1, 0.1));
    sheet->addSubview(custom);
    double x = 150;
    for (auto type : { ui::ButtonType::DetailDisclosure, ui::ButtonType::InfoDark,
             ui::ButtonType::ContactAdd }) {
        sheet->addSubview(ui::Button::create(type, { x, y, 30, 30 }));
        x += 40;
    }
    y += 40;

    auto addLabel = [&](std::string text, ui::TextAlignment alignment, double height) {
        auto label = ui::Label::create({ 8, y, 304, height }, std::move(text));
        label->setTextAlignment(alignment);
        sheet->addSubview(label);
        y += height + 4;
        return label;
    };
    addLabel("Left aligned label", ui::TextAlignment::Left, 22);
    auto centred = addLabel("Centred with a shadow", ui::TextAlignment::Center, 22);
    centred->setShadowColor(gfx::Color::rgb(0.5, 0.6, 0.9));
    centred->setShadowOffset({ 0, 1 });
    addLabel("A right aligned label too long for its line is cut at the tail",
        ui::TextAlignment::Right, 22);
    auto wrapped = addLabel("Two lines of a label that wraps its words onto more lines than it has "
                            "room for on this sheet of controls",
        ui::TextAlignment::Left, 40);
    wrapped->setNumberOfLines(2);
    wrapped->setFont(gfx::Font::system(15));
    wrapped->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    auto shrinking = addLabel("Shrinks to fit its width on one line", ui::TextAlignment::Left, 22);
    shrinking->setFrame({ 8, shrinking->frame().y(), 200, 22 });
    shrinking->setAdjustsFontSizeToFitWidth(true);
    shrinking->setMinimumFontSize(10);

    x = 8;
    for (auto [on, enabled] : { std::pair { true, true }, { false, true }, { true, false } }) {
        auto control = ui::Switch::create({ x, y, 0, 0 });
        control->setOn(on);
        control->setEnabled(enabled);
        sheet->addSubview(control);
        x += 100;
    }
    y += 37;

    auto field = [&](double fieldX, ui::TextBorderStyle border, std::string text,
                     std::string placeholder, bool secure) {
        auto made = ui::TextField::create({ fieldX, y, 148, 31 });
        made->setBorderStyle(border);
        made->setFont(gfx::Font::system(15));
        made->setText(std::move(text));
        made->setPlaceholder(std::move(placeholder));
        made->setSecureTextEntry(secure);
        made->setBackgroundColor(
            border == ui::TextBorderStyle::RoundedRect ? gfx::Color::clear() : gfx::Color::white());
        sheet->addSubview(made);
    };
    field(8, ui::TextBorderStyle::RoundedRect, "", "Placeholder", false);
    field(164, ui::TextBorderStyle::RoundedRect, "hidden", "", true);
    y += 39;
    field(8, ui::TextBorderStyle::Line, "Line border", "", false);
    field(164, ui::TextBorderStyle::Bezel, "Bezel border", "", false);
    y += 41;

    x = 8;
    for (double progress : { 0.0, 0.5, 1.0 }) {
        auto bar = ui::ProgressView::create(ui::ProgressViewStyle::Default, { x, y, 96, 9 });
        bar->setProgress(progress);
        sheet->addSubview(bar);
        auto barStyle = ui::ProgressView::create(ui::ProgressViewStyle::Bar, { x, y + 16, 96, 9 });
        barStyle->setProgress(progress);
        sheet->addSubview(barStyle);
        x += 104;
    }
    sheet->setFrame({ 0, 0, 320, y + 35 });
    return sheet;
}

TEST_F(RenderTest, ButtonsLabelsSwitchesFieldsAndBars)
{
    auto sheet = controlSheet();
    EXPECT_TRUE(matches(ui::Renderer::renderView(*sheet), "controls"));
}

} // namespace
