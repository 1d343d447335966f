#pragma once

// Names of the in-process notifications that tie the pane's pages together inside the
// Settings application.

namespace kestrum::notifications {

// Every live page dismisses its prompts without an answer.
inline constexpr char killAlerts[] = "KestrumKillAlerts";

// Relayed from the companion to the open application list page: the list file is complete,
// and one loading step is done.
inline constexpr char checkOnApplications[] = "CheckOnApplicationsKRM";
inline constexpr char checkOnAppLoading[] = "CheckOnAppLoading";

// Posted after the list file is complete; the earlier editions' root page closes its loading
// display on it.
inline constexpr char doneWaiting[] = "KestrumDoneWaiting";

// Tiles redraw their lock and hidden badges.
inline constexpr char reloadAppLockedOrNot[] = "ReloadAppLockedOrNot";
inline constexpr char reloadAppHiddenOrNot[] = "ReloadAppHiddenOrNot";

} // namespace kestrum::notifications
