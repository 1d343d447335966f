/*
 * Converts the arrangement of the home screen's icons between its property list and nested
 * vectors, and edits it in memory. Reading is lenient about entries of the wrong type, which are
 * skipped or read as empty, while an error from the file itself is passed back. Edits do not touch
 * the file, so a caller that wants them kept has to call write afterwards. Lookups and edits tell
 * a slot that is an application from one that is a folder by the variant's type.
 */
#include "apps/HomeScreenLayout.h"

#include "apps/PropertyListFile.h"
#include "device/FileSystem.h"
#include "foundation/Value.h"

#include <algorithm>

namespace apps {

namespace {

// The file's shape: "iconLists" holds the pages, each an array of bundle identifiers and
// folder dictionaries ("displayName", "iconLists" with the members); "buttonBar" the dock.
constexpr const char* pagesKey = "iconLists";
constexpr const char* dockKey = "buttonBar";
constexpr const char* folderNameKey = "displayName";

// Yields an empty list when the value is no array, and drops items that are not strings, so
// callers need no checks of their own.
std::vector<std::string> strings(const foundation::Value& value)
{
    std::vector<std::string> result;
    if (const foundation::Array* items = value.asArray()) {
        for (const foundation::Value& item : *items) {
            if (auto text = item.asString())
                result.push_back(*text);
        }
    }
    return result;
}

foundation::Array array(const std::vector<std::string>& items)
{
    return foundation::Array(items.begin(), items.end());
}

} // namespace

foundation::Result<HomeScreenLayout> HomeScreenLayout::read(const device::FileSystem& fileSystem)
{
    HomeScreenLayout layout;
    auto file = PropertyListFile::readDictionary(fileSystem, path);
    if (!file)
        return file.error();
    // The result has two layers: the outer one holds an error, the inner one is empty when there
    // was no dictionary to read.
    if (!*file)
        return layout;
    const foundation::Value* value = &**file;

    layout.dock = strings(value->get(dockKey));
    // Held in a named value because pageList points into it during the loop.
    const foundation::Value pages = value->get(pagesKey);
    if (const foundation::Array* pageList = pages.asArray()) {
        for (const foundation::Value& pageValue : *pageList) {
            Page page;
            // A page entry that is not an array still adds an empty page below, so the pages after
            // it keep their numbers.
            if (const foundation::Array* slots = pageValue.asArray()) {
                for (const foundation::Value& slot : *slots) {
                    if (auto identifier = slot.asString()) {
                        page.emplace_back(*identifier);
                    } else if (slot.isDictionary()) {
                        // A folder without a name is kept under an empty one, so its members are
                        // not lost.
                        Folder folder { slot.get(folderNameKey).asString().value_or(""), {} };
                        // A folder keeps its members as pages of its own; they are shown as one.
                        const foundation::Value lists = slot.get(pagesKey);
                        if (lists.isArray()) {
                            for (const foundation::Value& list : *lists.asArray()) {
                                auto members = strings(list);
                                folder.members.insert(
                                    folder.members.end(), members.begin(), members.end());
                            }
                        }
                        page.emplace_back(std::move(folder));
                    }
                }
            }
            layout.pages.push_back(std::move(page));
        }
    }
    return layout;
}

foundation::Result<void> HomeScreenLayout::write(device::FileSystem& fileSystem) const
{
    foundation::Array pageList;
    for (const Page& page : pages) {
        foundation::Array slots;
        for (const Slot& slot : page) {
            if (const auto* identifier = std::get_if<std::string>(&slot)) {
                slots.emplace_back(*identifier);
            } else {
                const Folder& folder = std::get<Folder>(slot);
                // The members go out as a single inner page: a folder of a and b is written as
                // [[a, b]], which read joins back into a, b. Wrapping the array in a Value makes
                // it one element of the outer list.
                slots.push_back(foundation::Value::dict({ { folderNameKey, folder.name },
                    { pagesKey,
                        foundation::Array { foundation::Value(array(folder.members)) } } }));
            }
        }
        pageList.emplace_back(std::move(slots));
    }
    foundation::Value root
        = foundation::Value::dict({ { pagesKey, std::move(pageList) }, { dockKey, array(dock) } });
    return PropertyListFile::write(fileSystem, path, root);
}

bool HomeScreenLayout::contains(std::string_view bundleIdentifier) const
{
    if (std::find(dock.begin(), dock.end(), bundleIdentifier) != dock.end())
        return true;
    for (const Page& page : pages) {
        for (const Slot& slot : page) {
            if (const auto* identifier = std::get_if<std::string>(&slot)) {
                if (*identifier == bundleIdentifier)
                    return true;
            } else {
                // Only the members are compared, so a folder whose name equals the identifier does
                // not count as a match.
                const auto& members = std::get<Folder>(slot).members;
                if (std::find(members.begin(), members.end(), bundleIdentifier) != members.end())
                    return true;
            }
        }
    }
    return false;
}

// The first folder in page order wins when names repeat. The pointer refers into pages, so use it
// before slots are added or removed.
HomeScreenLayout::Folder* HomeScreenLayout::findFolder(std::string_view name)
{
    for (Page& page : pages) {
        for (Slot& slot : page) {
            if (auto* folder = std::get_if<Folder>(&slot); folder && folder->name == name)
                return folder;
        }
    }
    return nullptr;
}

// Makes no check for duplicates: an identifier that already sits somewhere would be listed twice,
// so callers ask contains first.
void HomeScreenLayout::add(const std::string& bundleIdentifier, const std::string& folderName)
{
    if (!folderName.empty()) {
        // Joining an existing folder takes no new slot, so the page's capacity does not matter
        // here.
        if (Folder* folder = findFolder(folderName)) {
            folder->members.push_back(bundleIdentifier);
            return;
        }
    }
    // The empty test has to come first, as back() needs a page. With 4 columns and 5 rows a page
    // holds 20 slots, so the 21st icon starts a new page.
    if (pages.empty() || pages.back().size() >= static_cast<std::size_t>(iconsPerPage))
        pages.emplace_back();
    if (folderName.empty())
        pages.back().emplace_back(bundleIdentifier);
    else
        pages.back().emplace_back(Folder { folderName, { bundleIdentifier } });
}

bool HomeScreenLayout::remove(std::string_view bundleIdentifier)
{
    if (!contains(bundleIdentifier))
        return false;
    std::erase(dock, bundleIdentifier);
    // A page that loses its last icon stays as an empty page, so the numbers of the other pages do
    // not shift.
    for (Page& page : pages) {
        std::erase_if(page, [&](Slot& slot) {
            if (const auto* identifier = std::get_if<std::string>(&slot))
                return *identifier == bundleIdentifier;
            auto& folder = std::get<Folder>(slot);
            // Both conditions count: the folder goes only if this call took a member out and none
            // is left. A folder that was empty before stays.
            return std::erase(folder.members, bundleIdentifier) > 0 && folder.members.empty();
        });
    }
    return true;
}

} // namespace apps
