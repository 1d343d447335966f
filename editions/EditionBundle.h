#pragma once

// The earlier editions as the Settings application finds them: the preference bundles
// "KestrumProSettings4" and "KestrumProSettings5". They bring the iOS 6 pane's page classes
// (the same code; the edition of the process decides where a page behaves differently) without
// the pages the editions lack (hiding applications and launching hidden ones), with their own
// lock page (the sectioned table, earlier::KestrumAllAppsController) and load-time entry. Their
// Settings entry is labelled "Kestrum Pro", as in every edition.

#include "pane/model/PaneEdition.h"
#include "prefs/Bundle.h"
#include "prefs/PreferenceEntry.h"

namespace kestrum {

class EditionBundle {
public:
    // The bundle of an earlier edition (iOS4 or iOS5).
    static prefs::Bundle bundle(PaneEdition::Kind edition);
    // Its Settings entry: opens the root page from the edition's bundle.
    static prefs::PreferenceEntry entry(PaneEdition::Kind edition);
};

} // namespace kestrum
