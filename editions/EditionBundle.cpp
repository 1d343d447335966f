/*
 * Derives an earlier edition's preference bundle from the iOS 6 pane's class list: some classes
 * are left out, one gets another implementation, and the rest are passed on with their own
 * factories. A second function builds the Settings entry that points at that bundle by name.
 */
#include "editions/EditionBundle.h"

#include "editions/EarlierEditionInit.h"
#include "editions/KestrumAllAppsController.h"
#include "pane/bundle/KestrumProSettingsBundle.h"
#include "pane/pages/KestrumHideAppsController.h"
#include "pane/pages/KestrumProSettingsAppDelegate.h"
#include "pane/pages/KestrumShowAndLaunchHiddenApps.h"

#include <algorithm>
#include <string_view>

namespace kestrum {

namespace {

// Page classes of the iOS 6 pane that the earlier editions do not have.
constexpr std::string_view pagesNotInEarlierEditions[] = {
    KestrumHideAppsController::className,
    KestrumShowAndLaunchHiddenApps::className,
};

// Compares names by content; a class is kept when the search runs to the end of the exclusion
// list.
bool inEarlierEditions(const prefs::Bundle::ClassEntry& entry)
{
    return std::find(std::begin(pagesNotInEarlierEditions), std::end(pagesNotInEarlierEditions),
               entry.name)
        == std::end(pagesNotInEarlierEditions);
}

} // namespace

prefs::Bundle EditionBundle::bundle(PaneEdition::Kind edition)
{
    prefs::Bundle bundle(PaneEdition::bundleName(edition));
    const prefs::Bundle pane = KestrumProSettingsBundle::bundle();
    for (const prefs::Bundle::ClassEntry& entry : pane.classes()) {
        if (!inEarlierEditions(entry))
            continue;
        // The lock page of these editions is the sectioned table, under the same class name.
        if (entry.name == earlier::KestrumAllAppsController::className)
            bundle.addControllerClass<earlier::KestrumAllAppsController>(
                entry.name, entry.superclass);
        else
            bundle.addClass(entry.name, entry.superclass, entry.factory);
    }
    // The edition is captured by value because the entry runs later, when the bundle is loaded and
    // this parameter no longer exists.
    bundle.setLoadEntry([edition] { EarlierEditionInit::Init(edition); });
    return bundle;
}

// The bundle name comes from the same PaneEdition::bundleName call as in bundle(), so entry and
// bundle match when both get the same edition.
prefs::PreferenceEntry EditionBundle::entry(PaneEdition::Kind edition)
{
    return { KestrumProSettingsBundle::entryLabel, PaneEdition::bundleName(edition),
        KestrumProSettingsBundle::iconFile, KestrumProSettingsAppDelegate::className };
}

} // namespace kestrum
