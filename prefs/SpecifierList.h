#pragma once

// A specifier list: the rows of a list page, read from a property list named
// after the list in a bundle's folder (<folder>/<Name>.plist). The format is
// described in docs/SPECIFIER-LISTS.md.
//
// A list that does not follow the format is refused as a whole, with a
// message naming the list, the item and the key at fault: a page never shows
// half a list.

#include "foundation/Result.h"
#include "foundation/Value.h"
#include "prefs/Forward.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace device {
class FileSystem;
}

namespace prefs {

class SpecifierList {
public:
    using Specifiers = std::vector<std::shared_ptr<Specifier>>;

    // "<folder>/<name>.plist".
    static std::string path(std::string_view folder, std::string_view name);

    // Reads the list from the device's file system. A missing or unreadable
    // file, a file that is no property list, and a list that breaks the
    // format are errors.
    static foundation::Result<SpecifierList> load(
        const device::FileSystem& fileSystem, std::string_view folder, std::string_view name);

    // Builds the specifiers of a list already read. Icon names are taken as
    // files of `folder` unless they are absolute device paths. `name` only
    // labels the error messages.
    static foundation::Result<SpecifierList> fromPropertyList(
        const foundation::Value& root, std::string_view folder, std::string_view name);

    // The list's "title", empty when it has none.
    const std::string& title() const { return m_title; }
    const Specifiers& specifiers() const { return m_specifiers; }

private:
    std::string m_title;
    Specifiers m_specifiers;
};

} // namespace prefs
