#pragma once

// One icon of the home screen as an object: an application's ("SBApplicationIcon") or a
// folder's ("SBFolderIcon"), answering its display identifier (bundle identifier, or the
// folder's name) and the name under it.

#include "apps/HomeScreenItem.h"
#include "runtime/Object.h"

#include <memory>
#include <string>

namespace apps {

class SBIcon : public runtime::Object {
public:
    static std::shared_ptr<SBIcon> create(HomeScreenItem item);
    explicit SBIcon(HomeScreenItem item);

    const std::string& displayIdentifier() const { return m_item.identifier; }
    const std::string& displayName() const { return m_item.name; }
    bool isFolderIcon() const { return m_item.isFolder(); }
    const HomeScreenItem& item() const { return m_item; }

private:
    HomeScreenItem m_item;
};

} // namespace apps
