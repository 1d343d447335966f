#pragma once

// The guard library's settings cache and its accessors of the settings record. The class is
// never made: every operation is a class operation on the current process's cache
// (GuardCache) and on the settings file of its device.
//
// The cache is loaded at start-up (updateAllSettings); on the pane's reload notice the lock
// entries (reloadAllIdentifiers) and the main password with its type (reloadPasswords) are read
// again, so a running process asks for the password the owner set today. The delay flag
// (DontShowPasswordDelayBool) is never cached: getDontShowPass reads the file every time, because
// any process may change it.

#include "foundation/Value.h"
#include "store/SettingsFile.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

namespace kestrum {

class KestrumProAppDelegatePCM {
public:
    KestrumProAppDelegatePCM() = delete;

    // The store read and merge-write of the guard's flavour (GuardSettingsStore).
    static std::optional<foundation::Value> getObjectWithKey(
        const std::optional<std::string>& key, bool isBool);
    static SettingsWrite writeDictToSave(const std::optional<foundation::Dictionary>& changes);

    // Reloads the whole cache from the settings file; clears a delay flag left set while the
    // owner's DelayLock is off.
    static void updateAllSettings();
    // Reloads the identifiers only; an absent key keeps the previous list. The entries carry
    // their own passwords, so a custom password changed in the pane arrives with them.
    static void reloadAllIdentifiers();
    // Reloads the main password and the password type (ShowNumbers, which chooses the keyboard
    // the password is typed on); a key that is absent keeps its cached value.
    static void reloadPasswords();

    static const std::string& getUniversalPassword();
    static const foundation::Array& getAllIDS();
    static bool getDelayLock();
    static bool getShowNumbers();
    static bool getLaunchButton();

    // The delay flag as the settings file holds it now; false without file or key.
    static bool getDontShowPass();
    // Writes the delay flag; a change of its value, once written, tells the home screen to
    // close the camera. A flag the store did not write stays as it was, and nothing is posted.
    static SettingsWrite setDontShowPass(bool value);

    static bool doesKRMPlistFileExist();
    // Whether the owner has locking on (the enable flag file exists).
    static bool isKestrumProEnabled();

    // Closes the application as the app switcher's close box does. Only the home screen has
    // the switcher; elsewhere, or when a step finds nothing, nothing happens.
    static void killThisApplication(const std::string& bundleIdentifier);

    static std::shared_ptr<ui::ViewController> getPCLastViewController();
    // Nothing is ignored; another controller replaces the one kept.
    static void setPCLastViewController(std::shared_ptr<ui::ViewController> controller);
};

} // namespace kestrum
