#pragma once

// What the guard report sees on the phone's screen: the password prompt in front and who put
// it up, and the layers of pages and presented controllers, so that what a refusal took away
// is the difference of two looks. It only looks; it never acts.

#include "sim/guardreport/GuardReportRow.h"
#include "sim/guardreport/GuardReportWay.h"

#include <optional>
#include <string>
#include <vector>

namespace device {
class Device;
}

namespace sim {

struct GuardPrompt {
    GuardAsker asker { GuardAsker::Other };
    std::string process; // the front application showing it
    std::string title;
    std::string cancelTitle; // the button that refuses ("Cancel")
    std::string confirmTitle; // the button that sends the password, when it has one
};

class GuardReportScreen {
public:
    // The password prompt (an alert with a text field) on top of the front application.
    static std::optional<GuardPrompt> prompt(device::Device&);
    // An information notice (an alert without a text field) on top of the front application:
    // its title in `title` and its one button in `cancelTitle`.
    static std::optional<GuardPrompt> notice(device::Device&);

    // How many points of a 2-point grid outside the prompt's box change when the view the way
    // reaches is taken off the picture: the guarded content that shows around the prompt. The
    // screen is drawn twice, with that view and with it hidden (and shown again at once);
    // nothing when no prompt is up or the view is not on screen.
    static std::optional<int> pointsShowingAround(device::Device&, const GuardView&);

    // The front application, then the pages of its front window from the root, then what is
    // presented over them, each as a line a person reads ("\"Wallpaper\"",
    // "the presented CameraAlbumController").
    static std::vector<std::string> layers(device::Device&);

    // What is in the first look and not in the second, as one line; "nothing" when the second
    // keeps everything.
    static std::string tookAway(
        const std::vector<std::string>& before, const std::vector<std::string>& after);
};

} // namespace sim
