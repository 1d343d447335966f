#include "pane/bundle/KestrumProSettingsBundle.h"

#include "pane/bundle/KestrumProInit.h"
#include "pane/pages/KestrumAllAppsController.h"
#include "pane/pages/KestrumCustomLockedSetupController.h"
#include "pane/pages/KestrumCustomPassController.h"
#include "pane/pages/KestrumCustomSetupController.h"
#include "pane/pages/KestrumHideAppsController.h"
#include "pane/pages/KestrumLockedSetupController.h"
#include "pane/pages/KestrumPasswordCustom.h"
#include "pane/pages/KestrumProSettingsAppDelegate.h"
#include "pane/pages/KestrumSettingsController.h"
#include "pane/pages/KestrumSetupController.h"
#include "pane/pages/KestrumShowAndLaunchHiddenApps.h"
#include "pane/pages/PasswordSettingsView.h"
#include "pane/widgets/ABTableViewCell.h"
#include "pane/widgets/ABTableViewCellView.h"
#include "pane/widgets/AppCell.h"
#include "pane/widgets/AppsCustomView.h"
#include "pane/widgets/MNESliderValuePopupView.h"
#include "prompt/CustomPassAlertViewSettings.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace kestrum {

namespace {

using Page = KestrumProSettingsBundle::Page;
using PageClass = KestrumProSettingsBundle::PageClass;

constexpr const char* listPage = "PSListController";
constexpr const char* setupWrapper = "PSSetupController";
constexpr const char* viewPage = "PSViewController";

// A class whose pages are made by name.
template <class Controller> PageClass madeByName(const char* superclass)
{
    return { Controller::className, superclass, [] {
                return std::static_pointer_cast<ui::ViewController>(std::make_shared<Controller>());
            } };
}

// A class whose pages their opener makes; the bundle only brings the class.
template <class Controller> PageClass madeByOpener(const char* superclass)
{
    return { Controller::className, superclass, {} };
}

void addBuilt(prefs::Bundle& bundle, const PageClass& entry)
{
    if (entry.isBuilt())
        bundle.addClass(entry.name, entry.superclass, entry.factory);
}

// Every class the pane builds for the page table, pages and setup wrappers alike.
const std::vector<PageClass>& builtClasses()
{
    static const std::vector<PageClass> classes {
        madeByName<KestrumSettingsController>(listPage),
        madeByOpener<PasswordSettingsView>(listPage),
        madeByName<KestrumCustomLockedSetupController>(viewPage),
        madeByName<KestrumLockedSetupController>(setupWrapper),
        madeByName<KestrumAllAppsController>(viewPage),
        madeByName<KestrumCustomSetupController>(listPage),
        madeByName<KestrumSetupController>(setupWrapper),
        madeByName<KestrumHideAppsController>(viewPage),
        madeByName<KestrumShowAndLaunchHiddenApps>(viewPage),
        madeByName<KestrumProSettingsAppDelegate>(listPage),
        madeByName<KestrumPasswordCustom>(viewPage),
        madeByName<KestrumCustomPassController>(setupWrapper),
    };
    return classes;
}

// The built class of that name; a class that is not built is known by its name alone.
PageClass classNamed(const char* name)
{
    if (!name)
        return {};
    const auto& classes = builtClasses();
    auto found = std::find_if(classes.begin(), classes.end(),
        [&](const PageClass& entry) { return std::string_view(entry.name) == name; });
    return found == classes.end() ? PageClass { name, nullptr, {} } : *found;
}

} // namespace

std::span<const Page> KestrumProSettingsBundle::pages()
{
    static const std::vector<Page> table = [] {
        std::vector<Page> pages;
        for (const PageTable::Line& line : PageTable::lines())
            pages.push_back({ classNamed(line.page), line.closing, classNamed(line.wrapper),
                line.followsCompanion });
        return pages;
    }();
    return table;
}

const Page* KestrumProSettingsBundle::page(std::string_view pageClass)
{
    auto all = pages();
    auto found = std::find_if(
        all.begin(), all.end(), [&](const Page& entry) { return entry.page.name == pageClass; });
    return found == all.end() ? nullptr : &*found;
}

prefs::Bundle KestrumProSettingsBundle::bundle()
{
    prefs::Bundle bundle(name);
    for (const Page& entry : pages()) {
        addBuilt(bundle, entry.wrapper);
        addBuilt(bundle, entry.page);
    }
    bundle.addClass(CustomPassAlertViewSettings::className, "UIAlertView");
    bundle.addClass(MNESliderValuePopupView::className, "UIView");
    bundle.addClass(AppsCustomView::className, "UIView");
    bundle.addClass(ABTableViewCell::className, "UITableViewCell");
    bundle.addClass(ABTableViewCellView::className, "UIView");
    bundle.addClass(AppCell::className, ABTableViewCell::className);
    bundle.setLoadEntry(&KestrumPro_init);
    return bundle;
}

prefs::PreferenceEntry KestrumProSettingsBundle::entry()
{
    return { entryLabel, name, iconFile, KestrumProSettingsAppDelegate::className };
}

} // namespace kestrum
