#pragma once

// Icon objects and their views for the app switcher ("switcherMap"): the icon of an
// application by bundle identifier and the view that shows an icon. Sent through the runtime,
// so a library loaded into the home screen can replace them:
//   "iconModel"                              SBIconModel&()
//   "applicationIconForDisplayIdentifier:"   std::shared_ptr<SBIcon>(const std::string&)
//                                            (null for an application that is not installed)
//   "iconViewForIcon:"                       std::shared_ptr<SBIconView>(const
//   std::shared_ptr<SBIcon>&)
//                                            (made on first use, then the same view)

#include "runtime/Forward.h"
#include "runtime/Object.h"

#include <map>
#include <memory>
#include <string>

namespace device {
class Process;
}

namespace apps {

class SBIcon;
class SBIconModel;
class SBIconView;

class SBIconViewMap : public runtime::Object {
public:
    explicit SBIconViewMap(device::Process& process);

    // The map of the app switcher of the current process, which must be the home screen's.
    static SBIconViewMap& switcherMap();

    SBIconModel& iconModel();
    std::shared_ptr<SBIcon> applicationIconForDisplayIdentifier(const std::string& identifier);
    std::shared_ptr<SBIconView> iconViewForIcon(const std::shared_ptr<SBIcon>& icon);
    // Forgets the view of that application (its icon left the switcher).
    void purgeIconView(const std::string& identifier);

    static void defineMethods(runtime::Class&);

private:
    std::map<std::string, std::shared_ptr<SBIconView>> m_views; // by display identifier
};

} // namespace apps
