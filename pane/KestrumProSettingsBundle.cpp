#include "pane/KestrumProSettingsBundle.h"

#include "pane/KestrumProInit.h"
#include "pane/KestrumProSettingsAppDelegate.h"
#include "pane/KestrumSettingsController.h"
#include "pane/KestrumSetupController.h"
#include "pane/MNESliderValuePopupView.h"
#include "pane/PasswordSettingsView.h"
#include "prompt/CustomPassAlertViewSettings.h"

namespace kestrum {

prefs::Bundle KestrumProSettingsBundle::bundle()
{
    prefs::Bundle bundle(name);
    bundle.addControllerClass<KestrumProSettingsAppDelegate>(
        KestrumProSettingsAppDelegate::className, "PSListController");
    bundle.addClass(CustomPassAlertViewSettings::className, "UIAlertView");
    bundle.addClass(MNESliderValuePopupView::className, "UIView");
    registerSetupClasses(bundle);
    registerSettingsControllerClasses(bundle);
    registerPasswordSettingsClasses(bundle);
    bundle.setLoadEntry(&KestrumPro_init);
    return bundle;
}

apps::PreferenceEntry KestrumProSettingsBundle::entry()
{
    return { entryLabel, name, iconFile, KestrumProSettingsAppDelegate::className };
}

} // namespace kestrum
