#include "PrefsTest.h"
#include "prefs/TableCell.h"
#include "runtime/Message.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/ScreenDump.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using foundation::Value;
using prefstest::PrefsTest;
using prefstest::TestPage;

using ListControllerTest = PrefsTest;

// One call of a bound setter or action.
struct Call {
    std::string selector;
    Value value;
    const prefs::Specifier* specifier;
};

TEST_F(ListControllerTest, SwitchShowsTheGettersBooleanReadingAndFlipsThroughTheSetter)
{
    struct Case {
        Value answer;
        bool shown;
    };
    // The enable switch's getter answers the strings "1" and "0"; a null
    // answer falls back to the specifier's default.
    const std::vector<Case> cases { { "1", true }, { "0", false }, { true, true }, { 0, false },
        { "YES", true }, { Value(), true } };
    for (const auto& testCase : cases) {
        writeList("Switches",
            { item({ { "cell", "PSSwitchCell" }, { "id", "Enable" }, { "label", "Enabled" },
                { "get", "getDylibSettings:" }, { "set", "kestrumDylib:specifier:" },
                { "default", true } }) });
        auto page = pageWithList("Switches");
        std::vector<Call> calls;
        page->bind("getDylibSettings:", [&](prefs::Specifier&) { return testCase.answer; });
        page->bind("kestrumDylib:specifier:", [&](const Value& value, prefs::Specifier& specifier) {
            calls.push_back({ "kestrumDylib:specifier:", value, &specifier });
        });
        show(page);

        auto cell = page->cachedCellForSpecifierID("Enable");
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->control()->isOn(), testCase.shown) << testCase.answer.description();

        ASSERT_TRUE(lists().setSwitch("Enable", !testCase.shown));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].value.isBoolean()) << "the setter gets a boolean";
        EXPECT_EQ(calls[0].value, Value(!testCase.shown));
        EXPECT_EQ(calls[0].specifier, page->specifierForID("Enable").get());
        // Already showing the value: no tap, no call.
        ASSERT_TRUE(lists().setSwitch("Enabled", !testCase.shown));
        EXPECT_EQ(calls.size(), 1u);
    }
}

TEST_F(ListControllerTest, TextFieldShowsItsTextAndSavesOnReturnAndWhenEditingEnds)
{
    writeList("Fields",
        { item({ { "cell", "PSGroupCell" } }),
            item({ { "cell", "PSSecureEditTextCell" }, { "id", "Password" },
                { "label", "Password" }, { "get", "getText:" }, { "set", "setText:specifier:" },
                { "keyboard", "numbers" }, { "autoCaps", "none" }, { "placeholder", "Enter" } }),
            item({ { "cell", "PSEditTextCell" }, { "id", "Note" }, { "label", "Note" } }) });
    auto page = pageWithList("Fields");
    std::vector<Call> calls;
    page->bind("getText:", [](prefs::Specifier&) { return Value("ab"); });
    page->bind("setText:specifier:", [&](const Value& value, prefs::Specifier& specifier) {
        calls.push_back({ "setText:specifier:", value, &specifier });
    });
    show(page);

    auto field = page->cachedCellForSpecifierID("Password")->textField();
    EXPECT_EQ(field->text(), "ab");
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(field->keyboardType(), ui::KeyboardType::NumberPad);
    EXPECT_EQ(field->autocapitalizationType(), ui::AutocapitalizationType::None);
    EXPECT_EQ(field->placeholder(), "Enter");
    EXPECT_FALSE(page->cachedCellForSpecifierID("Note")->textField()->isSecureTextEntry());

    ASSERT_TRUE(lists().tapSpecifier("Password"));
    EXPECT_TRUE(field->isFirstResponder());
    ASSERT_TRUE(driver().typeText("cd"));
    ASSERT_TRUE(driver().pressReturn());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].value, Value("abcd"));
    EXPECT_EQ(calls[0].specifier, page->specifierForID("Password").get());
    ASSERT_EQ(page->returnKeys.size(), 1u) << "the page hears its own field's return key";
    EXPECT_EQ(page->returnKeys[0].get("identifier"), Value("Password"));
    EXPECT_EQ(page->returnKeys[0].get("value"), Value("abcd"));

    // Moving to the other field ends the first one's editing: saved again.
    ASSERT_TRUE(lists().tapSpecifier("Note"));
    EXPECT_EQ(calls.size(), 2u);
    // A page gives a row's field the keyboard through its cell, as on the phone.
    auto passwordCell = page->cachedCellForSpecifierID("Password");
    ASSERT_TRUE(passwordCell->becomeFirstResponder());
    EXPECT_TRUE(field->isEditing());
    ASSERT_TRUE(passwordCell->resignFirstResponder());
    EXPECT_EQ(calls.size(), 3u);
    ASSERT_TRUE(lists().tapSpecifier("Note"));

    // Without a setter the specifier keeps the text itself, and shows it again.
    ASSERT_TRUE(driver().typeText("hi"));
    ASSERT_TRUE(driver().pressReturn());
    EXPECT_EQ(page->specifierForID("Note")->property("value"), Value("hi"));
    page->reloadSpecifierID("Note");
    EXPECT_EQ(page->cachedCellForSpecifierID("Note")->textField()->text(), "hi");

    // A field of no row of this page does not reach it.
    auto otherCell = std::make_shared<prefs::TableCell>(prefs::CellKind::EditText);
    otherCell->textFieldShouldReturn(*otherCell->textField());
    EXPECT_EQ(page->returnKeys.size(), 2u);
}

TEST_F(ListControllerTest, ButtonsCallTheirActionsWithTheSpecifier)
{
    writeList("Buttons",
        { item({ { "cell", "PSButtonCell" }, { "label", "Change Password" },
              { "action", "changePassword" } }),
            item({ { "cell", "PSButtonCell" }, { "id", "Forgot" }, { "label", "Forgot" },
                { "action", "forgotPassword:" } }),
            item({ { "cell", "PSLinkCell" }, { "id", "Linked" }, { "label", "Linked" },
                { "action", "openIt:" }, { "detail", TestPage::className } }) });
    auto page = pageWithList("Buttons");
    std::vector<std::string> actions;
    const prefs::Specifier* received = nullptr;
    page->bind("changePassword", [&] { actions.push_back("changePassword"); });
    page->bind("forgotPassword:", [&](prefs::Specifier& specifier) {
        actions.push_back("forgotPassword:");
        received = &specifier;
    });
    page->bind("openIt:", [&](prefs::Specifier&) { actions.push_back("openIt:"); });
    show(page);

    ASSERT_TRUE(lists().tapSpecifier("Change Password"));
    ASSERT_TRUE(lists().tapSpecifier("Forgot"));
    // A link with an action runs the action instead of opening its page.
    ASSERT_TRUE(lists().tapSpecifier("Linked"));
    EXPECT_EQ(
        actions, (std::vector<std::string> { "changePassword", "forgotPassword:", "openIt:" }));
    EXPECT_EQ(received, page->specifierForID("Forgot").get());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(page->table()->indexPathForSelectedRow()) << "the row is deselected";
}

TEST_F(ListControllerTest, LinksPushThePageOfTheirDetailClass)
{
    writeList("Links",
        { item({ { "cell", "PSLinkCell" }, { "id", "More" }, { "label", "More" },
              { "detail", TestPage::className } }),
            item({ { "cell", "PSLinkCell" }, { "label", "Nowhere" } }),
            item({ { "cell", "PSLinkCell" }, { "label", "Unknown" },
                { "detail", "NoSuchPage" } }) });
    auto page = pageWithList("Links");
    show(page);

    ASSERT_TRUE(lists().tapSpecifier("More"));
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto pushed = std::dynamic_pointer_cast<TestPage>(navigation->topViewController());
    ASSERT_TRUE(pushed);
    EXPECT_TRUE(pushed->isKindOfClass("PSListController"));
    EXPECT_EQ(pushed->initCount, 1);
    EXPECT_EQ(pushed->specifier(), page->specifierForID("More"));
    EXPECT_EQ(pushed->parentController(), page);
    EXPECT_EQ(pushed->rootController(), navigation);
    EXPECT_EQ(lists().frontListController(), pushed);

    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(lists().tapSpecifier("Nowhere"));
    ASSERT_TRUE(lists().tapSpecifier("Unknown"));
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "links without a page open nothing";
}

// A list page that names itself in its own set-up, the way the test gives it.
class SelfNamedPage : public prefs::ListController {
public:
    using Naming = std::function<void(prefs::ListController&)>;

    explicit SelfNamedPage(std::string_view className, Naming naming)
        : prefs::ListController(className)
        , m_naming(std::move(naming))
    {
    }

    void initForContentSize(gfx::Size size) override
    {
        prefs::ListController::initForContentSize(size);
        m_naming(*this);
    }

private:
    Naming m_naming;
};

TEST_F(ListControllerTest, APageOpenedFromALinkIsTitledAfterItUntilItNamesItself)
{
    auto& factory = prefs::ControllerFactory::current();
    factory.registerClass("TitledPage", "PSListController", [] {
        return std::make_shared<SelfNamedPage>(
            "TitledPage", [](prefs::ListController& page) { page.setTitle("Own Title"); });
    });
    factory.registerClass("BarTitledPage", "PSListController", [] {
        return std::make_shared<SelfNamedPage>("BarTitledPage",
            [](prefs::ListController& page) { page.navigationItem()->setTitle("Bar Title"); });
    });
    struct Case {
        const char* detail;
        const char* label;
        std::string title;
    };
    const Case cases[] = {
        { TestPage::className, "Kestrum Pro", "Kestrum Pro" },
        { "TitledPage", "Kestrum Pro", "Own Title" },
        { "BarTitledPage", "Kestrum Pro", "Bar Title" },
        { TestPage::className, "", "" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.detail << " from \"" << test.label << "\"");
        writeList("Entry",
            { item({ { "cell", "PSLinkCell" }, { "id", "Entry" }, { "label", test.label },
                { "detail", test.detail } }) });
        auto page = pageWithList("Entry");
        show(page);
        ASSERT_TRUE(lists().tapSpecifier("Entry"));
        auto pushed = navigation->topViewController();
        ASSERT_NE(pushed, page);
        EXPECT_EQ(pushed->navigationItem()->title(), test.title);
        EXPECT_EQ(navigation->navigationBar()->topItem()->title(), test.title);
    }
}

TEST_F(ListControllerTest, ASelectorTheListNamesButThePageDidNotBindIsAnError)
{
    writeList("Unbound",
        { item({ { "cell", "PSSwitchCell" }, { "id", "S" }, { "set", "missing:specifier:" } }),
            item({ { "cell", "PSButtonCell" }, { "id", "B" }, { "action", "missing" } }),
            item({ { "cell", "PSStaticTextCell" }, { "id", "T" }, { "get", "missing:" } }) });
    auto page = pageWithList("Unbound");
    EXPECT_THROW(page->readPreferenceValue(*page->specifierForID("T")), std::logic_error);
    EXPECT_THROW(page->setPreferenceValue(true, *page->specifierForID("S")), std::logic_error);
    EXPECT_THROW(page->performAction(*page->specifierForID("B")), std::logic_error);
}

TEST_F(ListControllerTest, RemoveReloadAndInsertUpdateTheTable)
{
    writeList("Edits",
        { item({ { "cell", "PSGroupCell" }, { "label", "First" } }),
            item({ { "cell", "PSSwitchCell" }, { "id", "A" }, { "get", "get:" } }),
            item({ { "cell", "PSSwitchCell" }, { "id", "B" }, { "get", "get:" } }),
            item({ { "cell", "PSGroupCell" }, { "id", "Second" }, { "label", "Second" },
                { "footerText", "Footer" } }),
            item({ { "cell", "PSEditTextCell" }, { "id", "C" } }) });
    auto page = pageWithList("Edits");
    bool on = false;
    page->bind("get:", [&](prefs::Specifier&) { return Value(on); });
    show(page);
    auto table = page->table();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->headerTitle(0), "First");
    EXPECT_EQ(table->footerTitle(1), "Footer");

    // Reloading reads the getter again and applies a changed keyboard.
    on = true;
    EXPECT_FALSE(page->cachedCellForSpecifierID("B")->control()->isOn());
    ASSERT_TRUE(page->reloadSpecifierID("B"));
    EXPECT_TRUE(page->cachedCellForSpecifierID("B")->control()->isOn());
    EXPECT_FALSE(page->cachedCellForSpecifierID("A")->control()->isOn()) << "only B reloaded";
    auto c = page->specifierForID("C");
    c->setKeyboardType(ui::KeyboardType::NumberPad, ui::AutocapitalizationType::None,
        ui::AutocorrectionType::Default);
    page->reloadSpecifier(*c);
    EXPECT_EQ(
        page->cachedCellForSpecifier(*c)->textField()->keyboardType(), ui::KeyboardType::NumberPad);

    ASSERT_TRUE(page->removeSpecifierID("A", true));
    EXPECT_FALSE(page->removeSpecifierID("A"));
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    ASSERT_FALSE(table->rowUpdates().empty());
    EXPECT_EQ(table->rowUpdates().back().kind, ui::TableView::RowUpdate::Kind::Delete);
    EXPECT_EQ(page->cachedCellForSpecifierID("B"),
        page->cachedCellForSpecifier(*page->specifierAtIndexPath({ 0, 0 })));

    auto inserted = prefs::Specifier::create("New", prefs::CellKind::Button);
    page->insertSpecifier(inserted, 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(page->specifierAtIndexPath({ 0, 0 }), inserted);
    EXPECT_EQ(inserted->target(), page);
    EXPECT_EQ(page->cachedCellForSpecifier(*inserted)->label(), "New");

    // Removing a group puts its rows in the section before.
    ASSERT_TRUE(page->removeSpecifierID("Second"));
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
}

// The table as the owner sees it, one section after another: its header (or
// "-") and the labels of its rows' cells, e.g. "One[A B] -[C]". Every row is
// also looked up both ways through the page.
std::string tableShape(prefs::ListController& page)
{
    auto table = page.table();
    std::string shape;
    for (int section = 0; section < table->numberOfSections(); ++section) {
        if (!shape.empty())
            shape += ' ';
        shape += table->headerTitle(section).value_or("-") + "[";
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
            ui::IndexPath path { section, row };
            auto cell = table->cellForRowAtIndexPath(path);
            auto specifier = page.specifierAtIndexPath(path);
            if (!cell || !specifier || page.indexPathForSpecifier(*specifier) != path)
                return "row " + std::to_string(row) + " of section " + std::to_string(section)
                    + " does not match its specifier";
            shape += (row > 0 ? " " : "") + cell->label();
        }
        shape += "]";
    }
    return shape;
}

TEST_F(ListControllerTest, TheTableFollowsEveryChangeOfTheSpecifiers)
{
    auto row = [](const char* label) {
        return prefs::Specifier::create(label, prefs::CellKind::Button);
    };
    auto group
        = [](const char* label) { return prefs::Specifier::create(label, prefs::CellKind::Group); };
    auto page = std::make_shared<TestPage>();
    page->initForContentSize(prefs::ViewController::standardContentSize());
    auto b = row("B");
    page->setSpecifiers({ group("One"), row("A"), b, group("Two"), row("C") });
    // Asked before the page has a table, and again after a change.
    EXPECT_EQ(page->indexPathForSpecifier(*b), (ui::IndexPath { 0, 1 }));
    page->insertSpecifier(group("Zero"), 0);
    EXPECT_EQ(page->indexPathForSpecifier(*b), (ui::IndexPath { 1, 1 }));
    EXPECT_EQ(page->indexOfSpecifier(*b), 3u);
    show(page);
    ASSERT_EQ(tableShape(*page), "Zero[] One[A B] Two[C]");

    struct Step {
        const char* change;
        std::function<void()> apply;
        const char* shape;
    };
    const std::vector<Step> steps {
        { "a group inserted between rows splits their section",
            [&] { page->insertSpecifier(group("Mid"), page->indexOfSpecifier(*b).value()); },
            "Zero[] One[A] Mid[B] Two[C]" },
        { "a row added at the end", [&] { page->addSpecifier(row("D")); },
            "Zero[] One[A] Mid[B] Two[C D]" },
        { "a row removed", [&] { page->removeSpecifier(*b, true); },
            "Zero[] One[A] Mid[] Two[C D]" },
        { "a group removed gives its rows to the section before",
            [&] { page->removeSpecifierID("Two"); }, "Zero[] One[A] Mid[C D]" },
        { "a row inserted before every group opens an untitled section",
            [&] { page->insertSpecifier(row("E"), 0); }, "-[E] Zero[] One[A] Mid[C D]" },
        { "new specifiers replace the old",
            [&] {
                page->setSpecifiers({ row("F"), group("Last"), row("G") });
            },
            "-[F] Last[G]" },
        { "a reload of everything keeps them", [&] { page->reloadSpecifiers(); }, "-[F] Last[G]" },
    };
    for (const auto& step : steps) {
        step.apply();
        EXPECT_EQ(tableShape(*page), step.shape) << step.change;
    }
    EXPECT_FALSE(page->indexPathForSpecifier(*b)) << "a removed specifier has no row";
    EXPECT_FALSE(page->indexOfSpecifier(*b));
}

TEST_F(ListControllerTest, CachedCellIsNoneWhileTheRowIsOffScreen)
{
    foundation::Array items;
    for (int index = 0; index < 30; ++index)
        items.push_back(
            item({ { "cell", "PSButtonCell" }, { "label", "Row " + std::to_string(index) } }));
    writeList("Long", items);
    auto page = pageWithList("Long");
    auto last = page->specifierForID("Row 29");
    EXPECT_FALSE(page->cachedCellForSpecifier(*last)) << "no view, no cells";

    show(page);
    EXPECT_TRUE(page->cachedCellForSpecifierID("Row 0"));
    EXPECT_FALSE(page->cachedCellForSpecifier(*last));

    page->table()->scrollToRowAtIndexPath(
        *page->indexPathForSpecifier(*last), ui::TableViewScrollPosition::Bottom);
    auto cell = page->cachedCellForSpecifier(*last);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->specifier(), last);
    EXPECT_FALSE(page->cachedCellForSpecifierID("Row 0"));
}

TEST_F(ListControllerTest, ARefreshReplacedThroughTheRuntimeSeesEveryRow)
{
    writeList("Hooked",
        { item({ { "cell", "PSLinkCell" }, { "label", "Camera Roll" } }),
            item({ { "cell", "PSSwitchCell" }, { "id", "S" } }) });
    auto* cellClass = process().runtime().getClass("PSTableCell");
    ASSERT_NE(cellClass, nullptr);
    runtime::Implementation<prefs::TableCell::RefreshSignature> previous;
    std::vector<std::string> refreshed;
    runtime::hookMessage<prefs::TableCell::RefreshSignature>(
        *cellClass, prefs::TableCell::refreshSelector,
        [&](runtime::Object& self, prefs::Specifier& specifier) {
            refreshed.push_back(specifier.identifier());
            previous(self, specifier);
            static_cast<prefs::TableCell&>(self).setTag(7);
        },
        &previous);

    auto page = pageWithList("Hooked");
    show(page);
    EXPECT_EQ(refreshed, (std::vector<std::string> { "Camera Roll", "S" }));
    auto cell = page->cachedCellForSpecifierID("Camera Roll");
    EXPECT_EQ(cell->label(), "Camera Roll") << "the framework's refresh still ran";
    EXPECT_EQ(cell->tag(), 7);
    EXPECT_TRUE(page->cachedCellForSpecifierID("S")->isKindOfClass("PSTableCell"));
    EXPECT_EQ(page->cachedCellForSpecifierID("S")->className(), "PSSwitchTableCell");
    EXPECT_EQ(ui::ScreenDump::describeView(*cell).value("specifier", ""), "Camera Roll");

    page->reloadSpecifierID("S");
    EXPECT_EQ(refreshed.back(), "S");
}

} // namespace
