#pragma once

// What a page does when the store does not write what it saves (the settings file cannot be
// read, so the store will not write over it, or the write failed): it tells the owner with the
// information prompt and keeps showing what is stored, or what was typed. The store has written
// nothing, so nothing is lost and the owner may try again. The setup form, the change page and
// the custom passwords page report the password and the safety word; the switches, the lock,
// locked and hide pages, Lock All and Unlock All report any other change, and the enable switch
// a flag file that could not be made or removed. The report is the page's prompt (its prompt
// slots), so it closes with the page.

#include "store/SettingsFile.h"

namespace kestrum {

class PromptSlots;

class SaveOutcome {
public:
    // True when the changes were written; otherwise shows "Password Error" / "Your password
    // could not be saved." and answers false.
    static bool passwordSaved(PromptSlots& page, SettingsWrite write);
    // The same for the safety word: "Safety Word Error" / "Your safety word could not be
    // saved.".
    static bool safetyWordSaved(PromptSlots& page, SettingsWrite write);
    // The same for any other change of the settings record: "Save Error" / "Your change could
    // not be saved.".
    static bool changeSaved(PromptSlots& page, SettingsWrite write);
    // The same for a change of a file other than the settings record, done or not.
    static bool changeSaved(PromptSlots& page, bool done);
};

} // namespace kestrum
