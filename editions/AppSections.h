#pragma once

// The sections of the earlier editions' lock page, built from the applications the home-screen
// locker gathered (ApplicationData):
//
//   title     the first character of the entry's AppName, capitalised ("mail" under "M", a
//             digit or a sign under itself); an entry whose AppName is empty or missing
//             has no first character and goes under "#" (with the names that begin with "#")
//   order     titles by plain (code point) comparison; in a section the entries by AppName
//             with the same comparison, case-sensitive, equal names keeping their order, a
//             missing name as an empty one
//
// A field is read as its "%@" text, as the pages read records (a number as its digits);
// elements that are not dictionaries are left out. The side index shows the letters "A" to
// "Z"; a letter without a section goes to the first section that sorts after it, or to the
// last section when none does.

#include "foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrum {

class AppSections {
public:
    struct Section {
        std::string title;
        foundation::Array entries;
    };

    // The title of the section of entries whose AppName is empty or missing.
    static constexpr const char* unnamedTitle = "#";

    // The section title of an entry.
    static std::string titleOf(const foundation::Value& entry);
    // Every entry once, under its title, in order.
    static std::vector<Section> build(const foundation::Array& applications);

    // The letters of the side index, "A" to "Z".
    static std::vector<std::string> indexTitles();
    // The section a tapped index letter goes to; none when there are no sections.
    static std::optional<int> sectionForIndexTitle(
        const std::vector<Section>& sections, std::string_view letter);
};

} // namespace kestrum
