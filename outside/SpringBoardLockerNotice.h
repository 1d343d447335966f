#pragma once

// The locker's information notices on the home screen, in the password prompt view under the
// locker's own runtime class name, with the single button "Dismiss".

#include <memory>

namespace ui {
class AlertView;
}

namespace outside {

class SpringBoardLockerNotice {
public:
    static constexpr const char* unreadableTitle = "Settings Not Readable";
    static constexpr const char* unreadableMessage
        = "Kestrum Pro cannot read its settings file or its last good copy, so nothing is "
          "locked. Open Kestrum Pro in Settings to set it up again.";

    // Tells the owner that neither the settings file nor its good copy can be read, over the
    // current process's screen.
    static std::shared_ptr<ui::AlertView> showUnreadableSettings();
};

} // namespace outside
