#pragma once

// What the pane bundle runs when the Settings application loads it, and the Darwin callbacks
// it registers there. Plain functions, as the loader and the Darwin centre call them.

#include "device/Subscription.h"

#include <vector>

namespace kestrum {

// Makes the root page class close every page when the application resigns active or enters
// the background, for as long as the registrations are kept (every edition's load entry).
void closePaneWhenSettingsLeaves(std::vector<device::Subscription>& registrations);

// Runs once per process that loads the bundle: logs the pane's start-up line, makes the root
// page class close every page when the application resigns active or enters the background,
// and relays the companion's notifications to the open application list page. The
// registrations last as long as the process.
void KestrumPro_init();

// "tovu.inventorian.apps.loaded": when a lock or hide applications page is on top of the
// Settings navigation stack, posts "CheckOnApplicationsKRM" and then "KestrumDoneWaiting".
void appsAllLoaded();

// "tovu.inventorian.check.on.apps": under the same condition, posts "CheckOnAppLoading".
void checkOnApps();

} // namespace kestrum
