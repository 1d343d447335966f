#pragma once

// The load-time entry of the earlier editions' bundles, run once when the Settings application
// loads one: it records the edition in the process, logs "Kestrum Pro: Loaded in settings",
// closes the pane when Settings resigns active or enters the background (popAllControllers),
// and relays the home-screen locker's Darwin notices to whatever page is on top:
// "tovu.kestrumpro.apps.loaded" as "CheckOnApplicationsKRM" then "KestrumDoneWaiting",
// "tovu.kestrumpro.check.on.apps" as "CheckOnAppLoading". The registrations last as long as
// the process.

#include "pane/model/PaneEdition.h"

namespace kestrum {

class EarlierEditionInit {
public:
    static void Init(PaneEdition::Kind edition);
    // The two relays.
    static void appsAllLoaded();
    static void checkOnApps();
};

} // namespace kestrum
