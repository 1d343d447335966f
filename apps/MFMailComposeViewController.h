#pragma once

// The mail composer: a navigation controller with a new message's page ("New Message", the
// recipients and the subject), "Cancel" and "Send", both of which take the composer away.

#include "ui/NavigationController.h"

namespace apps {

class MFMailComposeViewController : public ui::NavigationController {
public:
    static constexpr const char* pageTitle = "New Message";

    static std::shared_ptr<MFMailComposeViewController> create();

    MFMailComposeViewController();
};

} // namespace apps
