#include "pane/PageClosers.h"

#include "apps/SettingsApp.h"
#include "pane/KestrumCustomSetupController.h"
#include "pane/KestrumSettingsController.h"
#include "pane/PasswordSettingsView.h"
#include "ui/NavigationController.h"

namespace kestrum {

namespace {

PageClosers::Entry pushed(const char* pageClass)
{
    return { pageClass, [pageClass] { PageClosers::popPushedPages(pageClass); } };
}

PageClosers::Entry modal(const char* pageClass, const char* wrapperClass)
{
    return { pageClass, [wrapperClass] { PageClosers::dismissModalWrapper(wrapperClass); } };
}

} // namespace

std::span<const PageClosers::Entry> PageClosers::beforeRootPages()
{
    static const Entry entries[] = {
        { KestrumSettingsController::className, &KestrumSettingsController::popAllControllers },
        { PasswordSettingsView::className, &PasswordSettingsView::popAllControllers },
        modal("KestrumCustomLockedSetupController", "KestrumLockedSetupController"),
        pushed("KestrumAllAppsController"),
        { KestrumCustomSetupController::className,
            &KestrumCustomSetupController::popAllControllers },
        pushed("KestrumHideAppsController"),
        pushed("KestrumShowAndLaunchHiddenApps"),
    };
    return entries;
}

std::span<const PageClosers::Entry> PageClosers::afterRootPages()
{
    static const Entry entries[] = {
        modal("KestrumPasswordCustom", "KestrumCustomPassController"),
    };
    return entries;
}

int PageClosers::popPushedPages(const std::string& pageClass)
{
    auto root = apps::SettingsApp::rootController();
    if (!root)
        return 0;
    int popped = 0;
    while (true) {
        auto top = root->topViewController();
        if (!top || !top->isKindOfClass(pageClass) || root->viewControllers().size() < 2)
            return popped;
        root->popViewControllerAnimated(false);
        ++popped;
    }
}

int PageClosers::dismissModalWrapper(const std::string& wrapperClass)
{
    auto root = apps::SettingsApp::rootController();
    if (!root)
        return 0;
    int dismissed = 0;
    while (true) {
        auto shown = root->presentedViewController();
        if (!shown || !shown->isKindOfClass(wrapperClass))
            return dismissed;
        root->dismissViewControllerAnimated(false);
        ++dismissed;
        if (root->presentedViewController() == shown)
            return dismissed; // it would not go; asking again would never end
    }
}

} // namespace kestrum
