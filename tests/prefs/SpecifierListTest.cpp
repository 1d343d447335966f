#include "prefs/SpecifierList.h"

#include "PrefsTest.h"

#include <gtest/gtest.h>

namespace {

using foundation::Value;
using prefs::CellKind;
using prefs::SpecifierList;
using prefstest::PrefsTest;

using SpecifierListTest = PrefsTest;

TEST_F(SpecifierListTest, ReadsEveryKindOfRowWithItsSettings)
{
    writeList("Full",
        {
            item({ { "cell", "PSGroupCell" }, { "label", "Main" }, { "footerText", "Below" } }),
            item({ { "cell", "PSSwitchCell" }, { "id", "Enable" }, { "label", "Enabled" },
                { "get", "getDylibSettings:" }, { "set", "kestrumDylib:specifier:" },
                { "default", true } }),
            item({ { "cell", "PSEditTextCell" }, { "label", "Name" }, { "keyboard", "numbers" },
                { "autoCaps", 0 }, { "autoCorrection", "no" }, { "placeholder", "Type" } }),
            item({ { "cell", "PSSecureEditTextCell" }, { "id", "Password" }, { "keyboard", 1 },
                { "autoCaps", "words" }, { "autoCorrection", 2 } }),
            item({ { "cell", "PSButtonCell" }, { "label", "Change" },
                { "action", "changePassword" }, { "note", "kept" } }),
            item({ { "cell", "PSLinkCell" }, { "label", "More" }, { "detail", "MorePage" },
                { "icon", "More.png" } }),
            item({ { "cell", "PSLinkCell" }, { "label", "Setup" }, { "detail", "SetupWrapper" },
                { "pane", "SetupPage" }, { "icon", "/Library/Other.png" } }),
            item({ { "cell", "PSStaticTextCell" }, { "label", "Version" } }),
        },
        "Full List");

    auto list = SpecifierList::load(fs(), folder, "Full");
    ASSERT_TRUE(list) << list.error().message;
    EXPECT_EQ(list->title(), "Full List");
    const auto& rows = list->specifiers();
    ASSERT_EQ(rows.size(), 8u);

    std::vector<CellKind> kinds;
    std::vector<std::string> ids;
    for (const auto& row : rows) {
        kinds.push_back(row->cellKind());
        ids.push_back(row->identifier());
    }
    EXPECT_EQ(kinds,
        (std::vector { CellKind::Group, CellKind::Switch, CellKind::EditText,
            CellKind::SecureEditText, CellKind::Button, CellKind::Link, CellKind::Link,
            CellKind::StaticText }));
    // Without an "id" the label identifies the row.
    EXPECT_EQ(ids,
        (std::vector<std::string> {
            "Main", "Enable", "Name", "Password", "Change", "More", "Setup", "Version" }));

    EXPECT_EQ(rows[0]->property("footerText"), Value("Below"));
    EXPECT_EQ(rows[1]->getter(), "getDylibSettings:");
    EXPECT_EQ(rows[1]->setter(), "kestrumDylib:specifier:");
    EXPECT_EQ(rows[1]->property("default"), Value(true));
    EXPECT_EQ(rows[2]->keyboardType(), ui::KeyboardType::NumberPad);
    EXPECT_EQ(rows[2]->autoCapsType(), ui::AutocapitalizationType::None);
    EXPECT_EQ(rows[2]->autoCorrectionType(), ui::AutocorrectionType::No);
    EXPECT_EQ(rows[2]->property("placeholder"), Value("Type"));
    EXPECT_EQ(rows[3]->keyboardType(), ui::KeyboardType::ASCIICapable);
    EXPECT_EQ(rows[3]->autoCapsType(), ui::AutocapitalizationType::Words);
    EXPECT_EQ(rows[3]->autoCorrectionType(), ui::AutocorrectionType::Yes);
    EXPECT_EQ(rows[4]->action(), "changePassword");
    EXPECT_EQ(rows[4]->property("note"), Value("kept"));
    EXPECT_EQ(rows[5]->detailControllerClass(), "MorePage");
    EXPECT_EQ(rows[5]->property("icon"), Value(std::string(folder) + "/More.png"));
    EXPECT_EQ(rows[6]->property("pane"), Value("SetupPage"));
    EXPECT_EQ(rows[6]->property("icon"), Value("/Library/Other.png"));
}

struct MalformedCase {
    const char* name;
    Value root;
    const char* messagePart;
};

class MalformedListTest : public PrefsTest, public ::testing::WithParamInterface<MalformedCase> { };

TEST_P(MalformedListTest, IsRefusedWholeWithAMessage)
{
    const auto& param = GetParam();
    auto list = SpecifierList::fromPropertyList(param.root, folder, "Broken");
    ASSERT_FALSE(list) << param.name;
    EXPECT_NE(list.error().message.find("Broken"), std::string::npos) << list.error().message;
    EXPECT_NE(list.error().message.find(param.messagePart), std::string::npos)
        << list.error().message;
}

Value listOf(Value badItem)
{
    Value good = Value::dict({ { "cell", "PSGroupCell" } });
    return Value::dict({ { "items", Value::array({ good, std::move(badItem) }) } });
}

Value row(foundation::Dictionary entries)
{
    entries.emplace("cell", "PSSwitchCell");
    return Value::dict(std::move(entries));
}

INSTANTIATE_TEST_SUITE_P(Lists, MalformedListTest,
    ::testing::Values(MalformedCase { "root array", Value::array(), "not a dictionary" },
        MalformedCase { "no items", Value::dict(), "\"items\"" },
        MalformedCase { "items not array", Value::dict({ { "items", "x" } }), "\"items\"" },
        MalformedCase { "title number",
            Value::dict({ { "title", 3 }, { "items", Value::array() } }), "\"title\"" },
        MalformedCase {
            "item not dictionary", listOf("PSSwitchCell"), "item 1 is not a dictionary" },
        MalformedCase { "no cell", listOf(Value::dict({ { "label", "A" } })), "no \"cell\"" },
        MalformedCase {
            "unknown cell", listOf(Value::dict({ { "cell", "PSSliderCell" } })), "PSSliderCell" },
        MalformedCase { "label number", listOf(row({ { "label", 5 } })), "\"label\"" },
        MalformedCase {
            "getter without argument", listOf(row({ { "get", "getValue" } })), "\"get\"" },
        MalformedCase {
            "setter with one argument", listOf(row({ { "set", "setValue:" } })), "\"set\"" },
        MalformedCase {
            "action with two arguments", listOf(row({ { "action", "a:b:" } })), "\"action\"" },
        MalformedCase {
            "selector with a blank", listOf(row({ { "get", "get value:" } })), "\"get\"" },
        MalformedCase {
            "unknown keyboard", listOf(row({ { "keyboard", "qwerty" } })), "\"keyboard\"" },
        MalformedCase {
            "keyboard out of range", listOf(row({ { "keyboard", 12 } })), "\"keyboard\"" },
        MalformedCase {
            "capitalisation out of range", listOf(row({ { "autoCaps", 9 } })), "\"autoCaps\"" },
        MalformedCase { "unknown correction", listOf(row({ { "autoCorrection", "maybe" } })),
            "\"autoCorrection\"" }),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(SpecifierListTest, FilesThatAreNoListAreErrors)
{
    auto missing = SpecifierList::load(fs(), folder, "Absent");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("Absent"), std::string::npos);

    ASSERT_TRUE(fs().createDirectories(folder));
    std::string garbage = "not a property list";
    ASSERT_TRUE(fs().writeFileAtomically(
        std::string(folder) + "/Garbage.plist", foundation::Data(garbage.begin(), garbage.end())));
    auto unreadable = SpecifierList::load(fs(), folder, "Garbage");
    ASSERT_FALSE(unreadable);
    EXPECT_NE(unreadable.error().message.find("Garbage"), std::string::npos);
}

TEST_F(SpecifierListTest, APageLoadsNothingFromAMalformedList)
{
    writeList("Good", { item({ { "cell", "PSSwitchCell" }, { "id", "A" } }) });
    writeList("Bad",
        { item({ { "cell", "PSSwitchCell" }, { "id", "B" } }),
            item({ { "cell", "PSSwitchCell" }, { "keyboard", "qwerty" } }) });
    auto page = pageWithList("Good");
    auto bad = page->loadSpecifiersFromPlistName("Bad");
    EXPECT_FALSE(bad);
    ASSERT_EQ(page->specifiers().size(), 1u);
    EXPECT_EQ(page->specifiers()[0]->identifier(), "A");

    // A page whose class came with no bundle has no folder to read from.
    auto bare = std::make_shared<prefs::ListController>();
    auto none = bare->loadSpecifiersFromPlistName("Good");
    ASSERT_FALSE(none);
    EXPECT_NE(none.error().message.find("PSListController"), std::string::npos);
}

} // namespace
