#include "editions/AppSections.h"

#include "foundation/Collation.h"
#include "foundation/Utf8.h"
#include "pane/model/AppListBuilders.h"

#include <algorithm>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace kestrum {

namespace {

// The AppName as the page sorts it: its "%@" text, a missing name as an empty one.
std::string nameOf(const foundation::Value& entry)
{
    const foundation::Value* name = entry.find(AppListBuilders::appNameKey);
    return name == nullptr || name->isNull() ? std::string() : name->description();
}

// The first character (code point) of the text, capitalised as a word's first letter is
// ("ß" becomes "Ss").
std::string capitalisedFirstCharacter(const std::string& text)
{
    std::size_t index = 0;
    char32_t first = foundation::decodeUtf8(text, index);
    icu::UnicodeString character(static_cast<UChar32>(first));
    character.toTitle(nullptr, icu::Locale::getRoot());
    std::string capitalised;
    character.toUTF8String(capitalised);
    return capitalised;
}

} // namespace

std::string AppSections::titleOf(const foundation::Value& entry)
{
    std::string name = nameOf(entry);
    return name.empty() ? unnamedTitle : capitalisedFirstCharacter(name);
}

std::vector<AppSections::Section> AppSections::build(const foundation::Array& applications)
{
    std::vector<Section> sections;
    for (const foundation::Value& entry : applications) {
        if (!entry.isDictionary())
            continue;
        std::string title = titleOf(entry);
        auto section = std::find_if(sections.begin(), sections.end(),
            [&](const Section& known) { return known.title == title; });
        if (section == sections.end()) {
            sections.push_back({ std::move(title), {} });
            section = sections.end() - 1;
        }
        section->entries.push_back(entry);
    }
    std::sort(sections.begin(), sections.end(), [](const Section& a, const Section& b) {
        return foundation::plainCompare(a.title, b.title) < 0;
    });
    for (Section& section : sections) {
        std::stable_sort(section.entries.begin(), section.entries.end(),
            [](const foundation::Value& a, const foundation::Value& b) {
                return foundation::plainCompare(nameOf(a), nameOf(b)) < 0;
            });
    }
    return sections;
}

std::vector<std::string> AppSections::indexTitles()
{
    std::vector<std::string> letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        letters.emplace_back(1, letter);
    return letters;
}

std::optional<int> AppSections::sectionForIndexTitle(
    const std::vector<Section>& sections, std::string_view letter)
{
    if (sections.empty())
        return std::nullopt;
    for (std::size_t index = 0; index < sections.size(); ++index) {
        if (foundation::plainCompare(sections[index].title, letter) >= 0)
            return static_cast<int>(index);
    }
    return static_cast<int>(sections.size()) - 1;
}

} // namespace kestrum
