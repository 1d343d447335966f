#pragma once

// The keys of the settings record, the fields of its lock entries, and where the settings file
// lives. Every reader and writer of the record names keys through these constants.

#include "contracts/Paths.h"

#include <string_view>

namespace kestrum {

// The settings file: one keyed archive of the settings record, encrypted, at the same path in
// every process.
inline constexpr std::string_view SettingsFilePath = paths::settingsFile;

// The earlier editions keep the record as a plain XML property list at this path under the
// user's home folder; for the mobile user that is SettingsFilePath itself.
inline constexpr std::string_view PlainSettingsFileHomeRelativePath
    = "Library/Preferences/com.tovu.kestrum.pro.plist";

namespace SettingsKey {

// Markers of the seeding at first open.
inline constexpr char FirstOpened[] = "FirstOpened";
inline constexpr char Version[] = "Version";
inline constexpr char iOS6[] = "iOS6";

// Passwords.
inline constexpr char UniversalPassword[] = "UniversalPassword";
inline constexpr char ShowNumbers[] = "ShowNumbers";
inline constexpr char SafetyWord[] = "SafetyWord";
inline constexpr char CustomPasswords[] = "CustomPasswords";

// What is locked and hidden.
inline constexpr char Identifiers[] = "Identifiers";
inline constexpr char HiddenApplications[] = "HiddenApplications";

// The owner's switches.
inline constexpr char LockSelf[] = "LockSelf";
inline constexpr char FastLock[] = "FastLock";
inline constexpr char EnableOnPhone[] = "EnableOnPhone";
inline constexpr char NoEnterButton[] = "NoEnterButton";
inline constexpr char LaunchButton[] = "LaunchButton";
inline constexpr char DelayLock[] = "DelayLock";
inline constexpr char LockAllFolder[] = "LockAllFolder";
inline constexpr char LockWiggle[] = "LockWiggle";
inline constexpr char LockAppDelete[] = "LockAppDelete";
inline constexpr char HideNotifs[] = "HideNotifs";

// Messages to the home-screen locker.
inline constexpr char TempAppCheck[] = "TempAppCheck";
inline constexpr char TempUnlock[] = "TempUnlock";
inline constexpr char LaunchThenDeleteAppID[] = "LaunchThenDeleteAppID";

// One-time explanation markers.
inline constexpr char FastModeApps[] = "FastModeApps";
inline constexpr char CustomApps[] = "CustomApps";
inline constexpr char FirstOpenHideApps[] = "FirstOpenHideApps";

// The earlier editions' markers and the locker's gathered list.
inline constexpr char ApplicationData[] = "ApplicationData";
inline constexpr char NewVersion2[] = "NewVersion2";
inline constexpr char OutWithTheOld[] = "OutWithTheOld";
inline constexpr char NewVersionFor5[] = "NewVersionFor5";
inline constexpr char NewLock[] = "NewLock";
inline constexpr char KRMSBS[] = "KRMSBS";
inline constexpr char OpenApps[] = "OpenApps";

// The guard's delay flag.
inline constexpr char DontShowPasswordDelayBool[] = "DontShowPasswordDelayBool";

} // namespace SettingsKey

// Fields of a lock entry, the element of the Identifiers array.
namespace LockEntryKey {

inline constexpr char BundleID[] = "BundleID";
inline constexpr char Password[] = "Password";
inline constexpr char IsFolder[] = "IsFolder";

} // namespace LockEntryKey

} // namespace kestrum
