#pragma once

// The settings core: the settings record as every part of the pane reads and writes it, with no
// page or view behind it. The process's edition (PaneEdition) chooses the store: the iOS 6 pane
// the encrypted settings file (SettingsStore), the earlier editions the plain one
// (PlainSettingsStore). Every write returns the store's answer for the caller to report
// (SaveOutcome). The root page (KestrumProSettingsAppDelegate) keeps its class operations of
// the same names, forwarding here.
//
// Also here, since the application list pages and their loading display need it without a
// page: asking the companion (in the earlier editions, the home-screen locker) to gather the
// applications again.

#include "foundation/Value.h"
#include "store/SettingsFile.h"

#include <optional>
#include <string>

namespace kestrum {

class PaneSettings {
public:
    // The settings file of the process's edition: the encrypted one, or the earlier editions'
    // plain one.
    static SettingsFile file();

    static std::optional<foundation::Value> getObjectWithKey(
        const std::optional<std::string>& key, bool isBool);
    // getObjectWithKey for one of the pane's own keys (SettingsKey), the way every page reads.
    static std::optional<foundation::Value> setting(const char* key, bool isBool = false)
    {
        return getObjectWithKey(std::string(key), isBool);
    }
    // The whole record in one read of the file (the last good copy's while the file is
    // unreadable); empty when there is none. Every key reads in it as getObjectWithKey reads it.
    static foundation::Dictionary record();
    // Whether the typed text is the secret stored under the key, both sides compared as "%@"
    // prints them. A secret that is not stored matches nothing: printed, it would read
    // "(null)", and typing that must open nothing.
    static bool matchesStored(const std::string& typed, const char* key);
    static SettingsWrite writeDictToSave(const std::optional<foundation::Dictionary>& changes);
    static SettingsWrite removeObjectForMyKey(const std::optional<std::string>& key);
    static SettingsWrite writeTempLockApps(
        const std::optional<foundation::Array>& apps, bool isUnlocking);

    // Asks the companion (in the earlier editions, the home-screen locker) to gather the
    // applications again.
    static void delayLoad();
    // Tells the guard in every process that a password changed, so its next question asks for
    // the new one. Called after a write that changed a password has succeeded, never after one
    // that was refused or failed.
    static void passwordsChanged();
};

} // namespace kestrum
