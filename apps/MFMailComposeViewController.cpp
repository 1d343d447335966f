/*
 * Builds a mail composer as a navigation controller around one page, whose two buttons share a
 * single closing action. Neither button reads the page or sends anything.
 */
#include "apps/MFMailComposeViewController.h"

#include "apps/MailClasses.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/View.h"

namespace apps {

namespace {

// Shows two fixed labels and has no input fields.
class MessagePage : public ui::ViewController {
protected:
    void loadView() override
    {
        ui::ViewController::loadView();
        auto root = view();
        const double width = root->bounds().width();
        double y = 12;
        for (const char* line : { "To:", "Subject:" }) {
            // The rows start at 12 and 56; each is 30 high, which leaves a gap of 14.
            root->addSubview(ui::Label::create({ 12, y, width - 24, 30 }, line));
            y += 44;
        }
    }
};

} // namespace

std::shared_ptr<MFMailComposeViewController> MFMailComposeViewController::create()
{
    auto composer = std::make_shared<MFMailComposeViewController>();
    auto page = std::make_shared<MessagePage>();
    page->setTitle(pageTitle);
    // Weak, because the composer holds the page, the page its buttons and the buttons this action:
    // a strong pointer would close the circle and keep them all alive.
    std::weak_ptr<ui::ViewController> weak = composer;
    auto close = [weak] {
        if (auto self = weak.lock())
            self->dismissViewControllerAnimated(true);
    };
    page->navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::create("Cancel", ui::BarButtonItemStyle::Bordered, close));
    page->navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::create("Send", ui::BarButtonItemStyle::Done, close));
    composer->setViewControllers({ page });
    return composer;
}

MFMailComposeViewController::MFMailComposeViewController()
{
    setObjectClass(mailClass("MFMailComposeViewController"));
}

} // namespace apps
