/*
 * Turns home screen items into the property list records that the companion and the locker store.
 * The items are first copied out of the icon model of the current process, then each becomes one
 * dictionary, in the same order, with its icon path chosen by the caller's function if there is
 * one.
 */
#include "outside/InventorianRecords.h"

#include "apps/SBIconModel.h"
#include "store/SettingsKeys.h"

namespace outside {

using foundation::Value;
namespace Entry = kestrum::LockEntryKey;

foundation::Array InventorianRecords::make(
    const std::vector<Item>& items, const IconPathFor& iconPathFor)
{
    foundation::Array records;
    for (const Item& item : items) {
        foundation::Dictionary record {
            { "AppName", item.name },
            { Entry::BundleID, item.identifier },
            { Entry::IsFolder, item.isFolder },
        };
        // A folder without members still gets the key, with an empty array; an application never
        // has it.
        if (item.isFolder) {
            foundation::Array members(item.members.begin(), item.members.end());
            record.emplace("BundleIDs", Value::array(std::move(members)));
        }
        // The function is called exactly once per item, in item order. This matters for callers
        // whose function has side effects, such as the list writer, which copies the icon file in
        // it.
        if (std::string iconPath = iconPathFor ? iconPathFor(item) : item.iconPath;
            !iconPath.empty())
            record.emplace("IconPath", std::move(iconPath));
        records.push_back(Value::dict(std::move(record)));
    }
    return records;
}

std::vector<InventorianRecords::Item> InventorianRecords::homeScreenItems()
{
    std::vector<Item> items;
    // The values are given by position and must follow the order of the fields in Item.
    for (const apps::HomeScreenItem& icon : apps::SBIconModel::shared().items())
        items.push_back(
            { icon.isFolder(), icon.name, icon.identifier, icon.iconPath, icon.members });
    return items;
}

} // namespace outside
