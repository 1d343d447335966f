#pragma once

// The app switcher (a double press of the home button): a bar over the home screen with the
// icons of the running applications, the last started first. A tap on an icon brings that
// application back to the front (through "activateApplication:"); an icon's close box ends the
// application; a tap outside the bar, or the home button, puts the switcher away.
//
// Sent through the runtime in the types of the lower layers, so a library loaded into the home
// screen can send and replace them without knowing this layer:
//   "sharedInstance"        runtime::Object&()   the switcher; a class operation, answered
//                           whatever the receiver (send it to runtime::Object(cls))
//   "iconCloseBoxTapped:"   void(const std::shared_ptr<ui::View>&)   an SBIconView of the
//                           switcher's map: ends that application
// Icons and their views come from SBIconViewMap::switcherMap().

#include "runtime/Forward.h"
#include "runtime/Object.h"

#include <memory>
#include <string>

namespace ui {
class View;
}
#include <vector>

namespace device {
class Process;
}

namespace apps {

class SBIconView;

class SBAppSwitcherController : public runtime::Object {
public:
    using CloseBoxSignature = void(const std::shared_ptr<ui::View>&);

    explicit SBAppSwitcherController(device::Process& process);

    // The switcher of the current process, which must be the home screen's.
    static SBAppSwitcherController& sharedInstance();

    // Shows the bar over the home screen (the folder open there closes first).
    void show();
    void dismiss();
    bool isShown() const { return m_shown; }
    // The bundle identifiers of the icons the bar shows, in order.
    std::vector<std::string> shownIdentifiers() const;

    void iconCloseBoxTapped(const std::shared_ptr<SBIconView>& iconView);

    static void defineMethods(runtime::Class&);

private:
    // Builds the bar again from the running applications.
    void refresh();
    void iconTapped(const std::string& identifier);
    void closeApplication(const std::shared_ptr<SBIconView>& iconView);

    device::Process& m_process;
    bool m_shown { false };
    std::vector<std::shared_ptr<SBIconView>> m_iconViews;
};

} // namespace apps
