#include "editions/AppSections.h"

#include <gtest/gtest.h>

namespace {

using foundation::Array;
using foundation::Value;
using kestrum::AppSections;

Value named(Value name, const std::string& bundleID = "id")
{
    auto entry = Value::dict({ { "BundleID", bundleID } });
    if (!name.isNull())
        entry = Value::dict({ { "AppName", std::move(name) }, { "BundleID", bundleID } });
    return entry;
}

TEST(AppSectionsTest, TitleIsTheCapitalisedFirstCharacter)
{
    struct Case {
        Value name;
        const char* title;
    };
    const Case cases[] = {
        { "Mail", "M" },
        { "maps", "M" },
        { "3Doku", "3" },
        { "#hash", "#" },
        { "_under", "_" },
        { "éclair", "É" },
        { "ßtadt", "Ss" },
        { Value(42), "4" }, // read as its text
        { "", AppSections::unnamedTitle },
        { Value(), AppSections::unnamedTitle },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.description());
        EXPECT_EQ(AppSections::titleOf(named(c.name)), c.title);
    }
}

// Titles and the names within a section sort by code point: signs and digits before capitals,
// capitals before small letters, equal names in their first order. Entries without a name go
// under "#", first in it, in their first order; elements that are not records are left out.
TEST(AppSectionsTest, SectionsAndTheirEntriesSortPlainly)
{
    // Each entry's BundleID says which it is.
    const Array applications { named("mail", "mail-1"), named("Maps", "maps"),
        named("Music", "music"), named("Zoo", "zoo"), named("3Doku", "3doku"), named("#tag", "tag"),
        named("", "blank"), named(Value(), "missing"), Value("not a record"),
        named("mail", "mail-2") };
    std::vector<std::pair<std::string, std::vector<std::string>>> shown;
    for (const auto& section : AppSections::build(applications)) {
        std::vector<std::string> ids;
        for (const Value& entry : section.entries)
            ids.push_back(entry.get("BundleID").description());
        shown.emplace_back(section.title, ids);
    }
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected {
        { "#", { "blank", "missing", "tag" } },
        { "3", { "3doku" } },
        { "M", { "maps", "music", "mail-1", "mail-2" } },
        { "Z", { "zoo" } },
    };
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(AppSections::build({}).empty());
}

TEST(AppSectionsTest, IndexLettersGoToTheirSectionOrTheNextOne)
{
    auto sections = AppSections::build(
        { named("3Doku"), named("Camera"), named("Mail"), named("Rock"), named("éclair") });
    ASSERT_EQ(AppSections::indexTitles().size(), 26u);
    EXPECT_EQ(AppSections::indexTitles().front(), "A");
    EXPECT_EQ(AppSections::indexTitles().back(), "Z");
    struct Case {
        const char* letter;
        int section;
    };
    // Sections: "3", "C", "M", "R", "É" (after "Z" by code point).
    const Case cases[] = { { "C", 1 }, { "A", 1 }, { "M", 2 }, { "N", 3 }, { "Z", 4 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        EXPECT_EQ(AppSections::sectionForIndexTitle(sections, c.letter), c.section);
    }
    auto one = AppSections::build({ named("Camera") });
    EXPECT_EQ(AppSections::sectionForIndexTitle(one, "Z"), 0) << "past the last: the last";
    EXPECT_EQ(AppSections::sectionForIndexTitle({}, "A"), std::nullopt);
}

} // namespace
