#pragma once

// Where the icons of the home screen sit: the pages of the grid (four columns, filled row by
// row), the dock, and the folders with their members. Kept on the device in the home screen's
// icon state file, so installs and restarts keep the owner's arrangement. Applications are
// named by bundle identifier; names and pictures come from the installed applications.

#include "foundation/Result.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace device {
class FileSystem;
}

namespace apps {

class HomeScreenLayout {
public:
    static constexpr const char* path = "/var/mobile/Library/SpringBoard/IconState.plist";
    static constexpr int columns = 4;
    static constexpr int rows = 5;
    static constexpr int iconsPerPage = columns * rows;
    static constexpr int dockSize = 4;

    struct Folder {
        std::string name;
        std::vector<std::string> members; // bundle identifiers, in order
    };
    // One place on a page: an application's bundle identifier or a folder.
    using Slot = std::variant<std::string, Folder>;
    using Page = std::vector<Slot>;

    std::vector<Page> pages;
    std::vector<std::string> dock;

    // The layout on the device; a missing file is an empty layout, a damaged one an error.
    static foundation::Result<HomeScreenLayout> read(const device::FileSystem&);
    foundation::Result<void> write(device::FileSystem&) const;

    // Whether the application sits anywhere (page, dock or folder).
    bool contains(std::string_view bundleIdentifier) const;
    // Places an application that sits nowhere yet: at the end of the named folder (made at the
    // end of the last page when there is none of that name), else at the end of the last page,
    // on a new page when the last is full.
    void add(const std::string& bundleIdentifier, const std::string& folder = {});
    // Takes the application out wherever it sits; a folder it leaves empty goes too. False
    // when it sat nowhere.
    bool remove(std::string_view bundleIdentifier);

private:
    Folder* findFolder(std::string_view name);
};

} // namespace apps
