#pragma once

// The Mail application's navigation: the inbox page with "Compose", which presents a mail
// composer (MFMailComposeViewController) from this navigation controller.

#include "ui/NavigationController.h"

namespace apps {

class MailNavigationController : public ui::NavigationController {
public:
    static constexpr const char* composeTitle = "Compose";

    static std::shared_ptr<MailNavigationController> create();

    MailNavigationController();

    // What "Compose" does.
    void compose();
};

} // namespace apps
