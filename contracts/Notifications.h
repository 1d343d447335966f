#pragma once

// Darwin notification names shared with the components outside this
// repository. Names only: a Darwin notification carries no payload.

#include <string_view>

namespace kestrum::darwin {

// Pane -> springboard locker.
inline constexpr std::string_view updateAllSettings = "tovu.kestrumpro.update.all.settings";
inline constexpr std::string_view turnOffDelay = "tovu.kestrumpro.turn.off.delay";
inline constexpr std::string_view relayoutScreen = "tovu.kestrumpro.relayout.screen";
inline constexpr std::string_view launchHiddenApp = "tovu.kestrumpro.launch.hidden.app";

// Pane -> companion: gather the applications again and rewrite the list file.
inline constexpr std::string_view companionReloadInfo = "tovu.invt.reloadinfo";

// Companion -> pane: one loading step done; the list file is complete.
inline constexpr std::string_view companionCheckOnApps = "tovu.inventorian.check.on.apps";
inline constexpr std::string_view companionAppsLoaded = "tovu.inventorian.apps.loaded";

// Pane -> guard library in every process: reload the locked identifiers and flags.
inline constexpr std::string_view reloadPhotoCamera = "tovu.krm.reload.photo.camera";

// Guard library -> guard library in the springboard: close the camera application.
inline constexpr std::string_view killCamera = "tovu.krm.kill.camera";

// The earlier editions' names towards the locker.
namespace earlier {
inline constexpr std::string_view reloadLockedIcons = "tovu.kestrumpro.reload.locked.icons";
inline constexpr std::string_view reloadPasswords = "tovu.kestrumpro.reload.passwords";
inline constexpr std::string_view grabApps = "tovu.kestrumpro.grabapps";
inline constexpr std::string_view checkOnApps = "tovu.kestrumpro.check.on.apps";
inline constexpr std::string_view appsLoaded = "tovu.kestrumpro.apps.loaded";
} // namespace earlier

} // namespace kestrum::darwin
