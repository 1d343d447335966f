#pragma once

// The icons the home screen shows after a layout: those its icon model answered visible, by
// page, in the dock, and inside each folder.

#include "apps/HomeScreenItem.h"

#include <map>
#include <string>
#include <vector>

namespace apps {

struct ShownIcons {
    std::vector<std::vector<HomeScreenItem>> pages; // applications and folders
    std::vector<HomeScreenItem> dock;
    std::map<std::string, std::vector<HomeScreenItem>> folderMembers; // by folder name
};

} // namespace apps
