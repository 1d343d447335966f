#pragma once

// Device paths shared with the components outside this repository: the
// springboard locker and the inventory companion. Every caller uses these
// constants; no other file spells one of these paths.

#include <string_view>

namespace kestrum::paths {

// The encrypted settings record, read by the pane, the guard library and the locker.
inline constexpr std::string_view settingsFile
    = "/var/mobile/Library/Preferences/com.tovu.kestrum.pro.plist";

// The last good copy of the settings record, kept beside the settings file by every writer of
// it: its name is the settings file's with this ending. It is always in the encrypted form,
// whichever form the settings file has, so that every edition reads it. Readers that find the
// settings file unreadable go by it; the reset removes it with the settings file.
inline constexpr std::string_view goodCopySuffix = ".last-good";
inline constexpr std::string_view settingsGoodCopy
    = "/var/mobile/Library/Preferences/com.tovu.kestrum.pro.plist.last-good";

// The count of wrong answers in a row at every password prompt of the product and the locker,
// with the device time until which answers are refused (see store/WrongAnswerFile).
inline constexpr std::string_view wrongAnswersFile
    = "/var/mobile/Library/Preferences/com.tovu.kestrum.pro.answers.plist";

// Present while locking is on; the locker and the guard library test for it.
inline constexpr std::string_view enableFlagFile
    = "/var/mobile/Library/Preferences/KestrumDylibEnabled";

// The companion's library: the pane refuses to start without it.
inline constexpr std::string_view companionLibrary
    = "/Library/MobileSubstrate/DynamicLibraries/Inventorian.dylib";

// The springboard locker's library: while it exists the locker is loaded into the home screen.
inline constexpr std::string_view lockerLibrary
    = "/Library/MobileSubstrate/DynamicLibraries/KestrumProLocker.dylib";

// The guard library and its filter (the processes it is loaded into), installed with the pane.
inline constexpr std::string_view guardLibrary
    = "/Library/MobileSubstrate/DynamicLibraries/KestrumProPCM.dylib";
inline constexpr std::string_view guardLibraryFilter
    = "/Library/MobileSubstrate/DynamicLibraries/KestrumProPCM.plist";

// The lighter edition's library: the pane refuses to start while it is installed.
inline constexpr std::string_view liteEditionLibrary
    = "/Library/MobileSubstrate/DynamicLibraries/KestrumLite.dylib";

// The companion's data folder and the application list file it rebuilds on request.
inline constexpr std::string_view companionDataFolder = "/var/mobile/Library/Inventorian";
inline constexpr std::string_view applicationListFile
    = "/var/mobile/Library/Inventorian/com.tovu.inventorian.plist";

// The folder of the locker's saved wallpapers.
inline constexpr std::string_view lockerDataFolder = "/Library/Application Support/KestrumPro";

// Wallpaper the locker saves for the tile pages; the default one is used when the first is missing.
inline constexpr std::string_view savedWallpaper
    = "/Library/Application Support/KestrumPro/SavedWallpaper.png";
inline constexpr std::string_view savedWallpaperDefault
    = "/Library/Application Support/KestrumPro/SavedWallpaperDefault.png";

// The pane bundle's folder; its images are shown by the pane and by the guard library.
inline constexpr std::string_view paneBundle
    = "/System/Library/PreferenceBundles/KestrumProSettings6.bundle";

} // namespace kestrum::paths
