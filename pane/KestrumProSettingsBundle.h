#pragma once

// The pane as the Settings application finds it: the preference bundle "KestrumProSettings6"
// (its classes and load-time entry) and the entry "Kestrum Pro" in the Settings list.

#include "apps/PreferenceEntry.h"
#include "prefs/Bundle.h"

namespace kestrum {

class KestrumProSettingsBundle {
public:
    static constexpr const char* name = "KestrumProSettings6";
    static constexpr const char* entryLabel = "Kestrum Pro";
    static constexpr const char* iconFile = "KestrumProSettingsIcon.png";

    // The bundle with every class the pane brings, superclasses first, and KestrumPro_init as
    // its load-time entry.
    static prefs::Bundle bundle();

    // The Settings list's entry: opens the root page from the bundle.
    static apps::PreferenceEntry entry();
};

} // namespace kestrum
