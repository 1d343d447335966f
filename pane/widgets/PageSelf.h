#pragma once

// What every page of the pane needs to hand itself to delayed work, bar buttons and observers:
// itself as the shared pointer that owns it, or weakly. A page class names itself once, and
// makes this self() the one its name means (the list page base has a private one of its own):
//
//     class ExamplePage : public prefs::ListController, public PageSelf<ExamplePage> {
//         ...
//     private:
//         using PageSelf::self;
//     };
//
//     device::performAfter(0.1, [page = self()] { page->actuallySave(); }); // kept alive
//     button->addAction(..., [weakPage = weakSelf()] { if (auto page = weakPage.lock()) ... });
//     navigationItem()->setRightBarButtonItem(barButton("Save", Style::Done, &ExamplePage::save));
//
// Only once the page is owned by a shared pointer, so from initForContentSize() on.

#include "ui/BarButtonItem.h"

#include <memory>
#include <string>

namespace kestrum {

template <class Page> class PageSelf {
protected:
    std::shared_ptr<Page> self()
    {
        return std::static_pointer_cast<Page>(static_cast<Page&>(*this).shared_from_this());
    }
    std::weak_ptr<Page> weakSelf() { return self(); }

    // A bar button that runs the page's method when pressed, while the page lives; the button
    // does not keep the page alive.
    std::shared_ptr<ui::BarButtonItem> barButton(
        const std::string& title, ui::BarButtonItemStyle style, void (Page::*action)())
    {
        return ui::BarButtonItem::create(title, style, [weakPage = weakSelf(), action] {
            if (auto page = weakPage.lock())
                ((*page).*action)();
        });
    }
};

} // namespace kestrum
