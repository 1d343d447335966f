#pragma once

// The application records of the home screen as the companion lists them (and
// as the locker gathers them for the earlier editions): one record per
// application, those inside folders too, and one per folder, in home-screen
// order, each with `AppName`, `BundleID` (a folder's name for a folder),
// `IsFolder`, `BundleIDs` (a folder's members) and `IconPath`.

#include "foundation/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace outside {

class InventorianRecords {
public:
    // One icon of the home screen.
    struct Item {
        bool isFolder { false };
        std::string name;
        std::string identifier; // bundle identifier; a folder's name
        std::string iconPath; // device path of the icon picture
        std::vector<std::string> members; // folders: bundle identifiers inside
    };

    // The icon path written for an item; without one, the home screen's own path is written.
    // An empty answer leaves the record without `IconPath`.
    using IconPathFor = std::function<std::string(const Item&)>;

    static foundation::Array make(
        const std::vector<Item>& items, const IconPathFor& iconPathFor = {});

    // What the home screen of the current process has, shown or hidden, in its order.
    static std::vector<Item> homeScreenItems();
};

} // namespace outside
