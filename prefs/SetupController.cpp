#include "prefs/SetupController.h"

#include "prefs/Classes.h"
#include "prefs/ControllerFactory.h"
#include "prefs/Specifier.h"
#include "prefs/ViewController.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationButton.h"
#include "ui/NavigationItem.h"

namespace prefs {

SetupController::SetupController(std::string_view className)
{
    setObjectClass(loadedClass(className));
}

SetupController::~SetupController() = default;

bool SetupController::loadFirstPage(gfx::Size contentSize)
{
    if (!m_specifier)
        return false;
    auto paneClass = m_specifier->property(Specifier::paneKey).asString();
    if (!paneClass)
        return false;
    auto page = std::dynamic_pointer_cast<prefs::ViewController>(
        ControllerFactory::current().make(*paneClass));
    if (!page)
        return false;
    auto self = std::static_pointer_cast<SetupController>(shared_from_this());
    page->initForContentSize(contentSize);
    page->setRootController(self);
    page->setParentController(self);
    page->setSpecifier(m_specifier);
    setViewControllers({ page });
    return true;
}

void SetupController::navigationBarButtonClicked(int button)
{
    if (button == rightButton)
        dismiss();
}

void SetupController::dismiss()
{
    dismissViewControllerAnimated(true);
}

void SetupController::loadView()
{
    ui::NavigationController::loadView();
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    navigationBar()->setButtonObserver([weakSelf](const ui::NavigationButton& button) {
        auto self = std::static_pointer_cast<SetupController>(weakSelf.lock());
        if (!self)
            return;
        // The action may have changed the top item already: a right button
        // is one that some item of the bar shows at the right.
        bool right = false;
        for (const auto& item : self->navigationBar()->items())
            right
                = right || (!button.isBackButton() && button.item() == item->rightBarButtonItem());
        self->navigationBarButtonClicked(right ? rightButton : leftButton);
    });
}

} // namespace prefs
