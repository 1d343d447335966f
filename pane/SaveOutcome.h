#pragma once

// What a page does when the store does not write the password or the safety word it saves
// (the settings file cannot be read, so the store will not write over it, or the write
// failed): it tells the owner with the information prompt and stays open with what was typed.
// The store has written nothing, so nothing is lost and the owner may try again. The setup
// form, the change page and the custom passwords page (its new passwords and its groups)
// report it alike.

#include "store/SettingsFile.h"

namespace kestrum {

class SaveOutcome {
public:
    // True when the changes were written; otherwise shows "Password Error" / "Your password
    // could not be saved." and answers false.
    static bool passwordSaved(SettingsWrite write);
    // The same for the safety word: "Safety Word Error" / "Your safety word could not be
    // saved.".
    static bool safetyWordSaved(SettingsWrite write);
};

} // namespace kestrum
