#pragma once

// Notification banners: an application's notice slides in at the top of the screen over
// whatever is in front and goes after a few seconds of device time; a tap on it brings the
// application forward through the home screen's activation (ForeignActivation), as on the
// phone. One banner at a time, the newest replacing the one shown. One per home screen
// process.

#include "device/Timer.h"

#include <optional>
#include <string>

namespace device {
class Process;
}

namespace apps {

class SBBannerController {
public:
    // How long a banner stays when nobody taps it, in seconds of device time.
    static constexpr double shownSeconds = 5;

    struct Banner {
        std::string bundleIdentifier;
        std::string text;
    };

    explicit SBBannerController(device::Process& process);
    // The controller of the current process, which must be the home screen's.
    static SBBannerController& shared();

    void show(Banner banner);
    void dismiss();
    const std::optional<Banner>& current() const { return m_current; }

private:
    device::Process& m_process;
    std::optional<Banner> m_current;
    device::Timer m_end;
};

} // namespace apps
