/*
 * Keeps one view per display identifier for the app switcher, so repeated requests get the same
 * view. The methods for icons and views send runtime messages, and the registered bodies answer
 * from m_views or pass the icon lookup on to the icon model. A view stays in the map until
 * purgeIconView drops it.
 */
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
    runtime::defineMethod<MapSignature>(
        cls, "switcherMap", [](runtime::Object&) -> runtime::Object& { return switcherMap(); });
    runtime::defineMethod<MapSignature>(cls, "iconModel",
        [](runtime::Object&) -> runtime::Object& { return SBIconModel::shared(); });
    runtime::defineMethod<SBIconModel::IconSignature>(cls, "applicationIconForDisplayIdentifier:",
        [](runtime::Object& self,
            const std::string& identifier) -> std::shared_ptr<runtime::Object> {
            // Goes through the model's own message, so a replacement there takes effect here too.
            return static_cast<SBIconViewMap&>(self)
                .iconModel()
                .applicationIconForDisplayIdentifier(identifier);
        });
    runtime::defineMethod<IconViewSignature>(cls, "iconViewForIcon:",
        [](runtime::Object& self,
            const std::shared_ptr<runtime::Object>& object) -> std::shared_ptr<ui::View> {
            // A null object and one of another type both come out null here, and neither adds a
            // map entry.
            auto icon = std::dynamic_pointer_cast<SBIcon>(object);
            if (!icon)
                return nullptr;
            auto& views = static_cast<SBIconViewMap&>(self).m_views;
            // The lookup adds an empty slot on first use, filled below. A later icon object with
            // the same identifier gets the first view, which still holds the first icon.
            auto& view = views[icon->displayIdentifier()];
            if (!view)
                view = SBIconView::create(icon, {});
            return view;
        });
}

SBIconModel& SBIconViewMap::iconModel()
{
    return static_cast<SBIconModel&>(runtime::send<MapSignature>(*this, "iconModel"));
}

std::shared_ptr<SBIcon> SBIconViewMap::applicationIconForDisplayIdentifier(
    const std::string& identifier)
{
    return std::static_pointer_cast<SBIcon>(runtime::send<SBIconModel::IconSignature>(
        *this, "applicationIconForDisplayIdentifier:", identifier));
}

std::shared_ptr<SBIconView> SBIconViewMap::iconViewForIcon(const std::shared_ptr<SBIcon>& icon)
{
    return std::static_pointer_cast<SBIconView>(
        runtime::send<IconViewSignature>(*this, "iconViewForIcon:", icon));
}

void SBIconViewMap::purgeIconView(const std::string& identifier)
{
    // Drops the map's share only: a view still held elsewhere lives on, and the next request makes
    // a new one.
    m_views.erase(identifier);
}

} // namespace apps
