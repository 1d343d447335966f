#pragma once

// One icon of the home screen as the home screen's icon model lists it for gathering: an
// installed application (where it sits, its name and its icon picture) or a folder with its
// members.

#include <string>
#include <vector>

namespace apps {

struct HomeScreenItem {
    enum class Kind { Application, Folder };

    Kind kind { Kind::Application };
    // The name under the icon: an application's display name, a folder's name.
    std::string name;
    // An application's bundle identifier; a folder's name.
    std::string identifier;
    // Device path of the icon picture (a PNG file).
    std::string iconPath;
    // Applications: the name of the folder holding it; empty when it sits on a page or in
    // the dock.
    std::string folder;
    // The page it sits on, counted from 0 (a member: its folder's page); -1 in the dock.
    int page { -1 };
    // Folders: the bundle identifiers of the applications inside, in their order.
    std::vector<std::string> members;

    bool isFolder() const { return kind == Kind::Folder; }
    bool isInDock() const { return page < 0; }
};

} // namespace apps
