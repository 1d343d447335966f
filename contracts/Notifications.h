#pragma once

// Darwin notification names shared with the components outside this
// repository. Names only: a Darwin notification carries no payload.

#include "device/NotificationName.h"

namespace kestrum::darwin {

// Pane -> springboard locker.
inline const device::NotificationName updateAllSettings = "tovu.kestrumpro.update.all.settings";
inline const device::NotificationName turnOffDelay = "tovu.kestrumpro.turn.off.delay";
inline const device::NotificationName relayoutScreen = "tovu.kestrumpro.relayout.screen";
inline const device::NotificationName launchHiddenApp = "tovu.kestrumpro.launch.hidden.app";

// Pane -> companion: gather the applications again and rewrite the list file.
inline const device::NotificationName companionReloadInfo = "tovu.invt.reloadinfo";

// Companion -> pane: one loading step done; the list file is complete.
inline const device::NotificationName companionCheckOnApps = "tovu.inventorian.check.on.apps";
inline const device::NotificationName companionAppsLoaded = "tovu.inventorian.apps.loaded";

// Pane -> guard library in every process: reload the locked identifiers and flags.
inline const device::NotificationName reloadPhotoCamera = "tovu.krm.reload.photo.camera";

// Guard library -> guard library in the springboard: close the camera application.
inline const device::NotificationName killCamera = "tovu.krm.kill.camera";

// The earlier editions' names towards the locker.
namespace earlier {
inline const device::NotificationName reloadLockedIcons = "tovu.kestrumpro.reload.locked.icons";
inline const device::NotificationName reloadPasswords = "tovu.kestrumpro.reload.passwords";
inline const device::NotificationName grabApps = "tovu.kestrumpro.grabapps";
inline const device::NotificationName checkOnApps = "tovu.kestrumpro.check.on.apps";
inline const device::NotificationName appsLoaded = "tovu.kestrumpro.apps.loaded";
} // namespace earlier

} // namespace kestrum::darwin
