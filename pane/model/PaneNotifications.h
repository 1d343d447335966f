#pragma once

// Names of the in-process notifications that tie the pane's pages together inside the
// Settings application.

#include "device/NotificationName.h"

namespace kestrum::notifications {

// Every live page dismisses its prompts without an answer.
inline const device::NotificationName killAlerts { "KestrumKillAlerts" };

// Relayed from the companion to the open application list page: the list file is complete,
// and one loading step is done.
inline const device::NotificationName checkOnApplications { "CheckOnApplicationsKRM" };
inline const device::NotificationName checkOnAppLoading { "CheckOnAppLoading" };

// Posted after the list file is complete; the earlier editions' root page closes its loading
// display on it.
inline const device::NotificationName doneWaiting { "KestrumDoneWaiting" };

// Tiles redraw their lock and hidden badges.
inline const device::NotificationName reloadAppLockedOrNot { "ReloadAppLockedOrNot" };
inline const device::NotificationName reloadAppHiddenOrNot { "ReloadAppHiddenOrNot" };

// The object of "ReloadAppHiddenOrNot" that refreshes every hide page tile, not one
// application's.
inline constexpr char reloadAll[] = "ReloadAll";

} // namespace kestrum::notifications
