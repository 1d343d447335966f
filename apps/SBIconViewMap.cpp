#include "apps/SBIconViewMap.h"

#include "apps/SBIcon.h"
#include "apps/SBIconModel.h"
#include "apps/SBIconView.h"
#include "apps/SpringBoardClasses.h"
#include "device/Device.h"
#include "device/Process.h"
#include "runtime/Message.h"

namespace apps {

SBIconViewMap::SBIconViewMap(device::Process&)
    : runtime::Object(springBoardClass("SBIconViewMap"))
{
}

SBIconViewMap& SBIconViewMap::switcherMap()
{
    return homeScreenObject<SBIconViewMap>("the switcher's icon map");
}

void SBIconViewMap::defineMethods(runtime::Class& cls)
{
    runtime::defineMethod<SBIconModel&()>(
        cls, "iconModel", [](runtime::Object&) -> SBIconModel& { return SBIconModel::shared(); });
    runtime::defineMethod<std::shared_ptr<SBIcon>(const std::string&)>(cls,
        "applicationIconForDisplayIdentifier:",
        [](runtime::Object& self, const std::string& identifier) -> std::shared_ptr<SBIcon> {
            auto item = static_cast<SBIconViewMap&>(self).iconModel().item(identifier);
            if (!item || item->isFolder())
                return nullptr;
            return SBIcon::create(std::move(*item));
        });
    runtime::defineMethod<std::shared_ptr<SBIconView>(const std::shared_ptr<SBIcon>&)>(
        cls, "iconViewForIcon:", [](runtime::Object& self, const std::shared_ptr<SBIcon>& icon) {
            auto& views = static_cast<SBIconViewMap&>(self).m_views;
            auto& view = views[icon->displayIdentifier()];
            if (!view)
                view = SBIconView::create(icon, {});
            return view;
        });
}

SBIconModel& SBIconViewMap::iconModel()
{
    return runtime::send<SBIconModel&()>(*this, "iconModel");
}

std::shared_ptr<SBIcon> SBIconViewMap::applicationIconForDisplayIdentifier(
    const std::string& identifier)
{
    return runtime::send<std::shared_ptr<SBIcon>(const std::string&)>(
        *this, "applicationIconForDisplayIdentifier:", identifier);
}

std::shared_ptr<SBIconView> SBIconViewMap::iconViewForIcon(const std::shared_ptr<SBIcon>& icon)
{
    return runtime::send<std::shared_ptr<SBIconView>(const std::shared_ptr<SBIcon>&)>(
        *this, "iconViewForIcon:", icon);
}

void SBIconViewMap::purgeIconView(const std::string& identifier)
{
    m_views.erase(identifier);
}

} // namespace apps
