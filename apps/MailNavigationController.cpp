/*
 * Builds the mail application's navigation around a single inbox page, whose button presents a new
 * composer at each tap.
 */
#include "apps/MailNavigationController.h"

#include "apps/MFMailComposeViewController.h"
#include "apps/MailClasses.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"

namespace apps {

std::shared_ptr<MailNavigationController> MailNavigationController::create()
{
    auto navigation = std::make_shared<MailNavigationController>();
    auto inbox = ui::ViewController::create();
    inbox->setTitle("Inbox");
    // The navigation owns the inbox and so its button; a strong capture would keep the navigation
    // alive for good.
    std::weak_ptr<ui::ViewController> weak = navigation;
    inbox->navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::create(composeTitle, ui::BarButtonItemStyle::Bordered, [weak] {
            // The downcast holds because the pointer was made from this class; after the
            // navigation is gone it gives null.
            if (auto self = std::static_pointer_cast<MailNavigationController>(weak.lock()))
                self->compose();
        }));
    navigation->setViewControllers({ inbox });
    return navigation;
}

MailNavigationController::MailNavigationController()
{
    setObjectClass(mailClass("MailNavigationController"));
}

void MailNavigationController::compose()
{
    presentViewController(MFMailComposeViewController::create(), true);
}

} // namespace apps
