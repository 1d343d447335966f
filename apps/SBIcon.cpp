/*
 * Wraps a home screen item in a runtime object whose class depends on whether it is a folder.
 */
#include "apps/SBIcon.h"

#include "apps/SpringBoardClasses.h"

namespace apps {

std::shared_ptr<SBIcon> SBIcon::create(HomeScreenItem item)
{
    return std::make_shared<SBIcon>(std::move(item));
}

SBIcon::SBIcon(HomeScreenItem item)
    : runtime::Object(springBoardClass(item.isFolder() ? "SBFolderIcon" : "SBApplicationIcon"))
    , m_item(std::move(item))
{
}

} // namespace apps
