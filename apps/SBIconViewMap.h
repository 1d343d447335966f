#pragma once

// Icon objects and their views for the app switcher ("switcherMap"): the icon of an
// application by bundle identifier and the view that shows an icon. Sent through the runtime in
// the types of the lower layers, so a library loaded into the home screen can send and replace
// them without knowing this layer:
//   "switcherMap"                            runtime::Object&()   the switcher's map; a class
//                                            operation, answered whatever the receiver (send it
//                                            to runtime::Object(cls) standing for the class)
//   "iconModel"                              runtime::Object&()   the SBIconModel
//   "applicationIconForDisplayIdentifier:"   std::shared_ptr<runtime::Object>(const std::string&)
//                                            an SBIcon, null for an application that is not
//                                            installed (the icon model answers it too)
//   "iconViewForIcon:"                       std::shared_ptr<ui::View>(const
//                                            std::shared_ptr<runtime::Object>&)
//                                            an SBIconView, made on first use, then the same

#include "runtime/Forward.h"
#include "runtime/Object.h"

#include <map>
#include <memory>
#include <string>

namespace ui {
class View;
}

namespace device {
class Process;
}

namespace apps {

class SBIcon;
class SBIconModel;
class SBIconView;

class SBIconViewMap : public runtime::Object {
public:
    using MapSignature = runtime::Object&();
    using IconViewSignature = std::shared_ptr<ui::View>(const std::shared_ptr<runtime::Object>&);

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
