#pragma once

// The root page of the pane (a list page): what the owner sees on opening "Kestrum Pro" in the
// Settings application.
//
// The pane reads and writes the settings record through PaneSettings (pane/model); the root page
// keeps its accessors of the same names (getObjectWithKey, setting, writeDictToSave,
// removeObjectForMyKey, writeTempLockApps, delayLoad) as forwarders to it.
//
// Made for each opening, it checks that the companion is installed and the lighter edition is
// not (refusing with an alert otherwise), seeds the settings record at the first opening and
// then shows one of:
//   - the start list (KRStartView) while no main password exists, leading to first-time setup;
//   - the password gate over the splash image, with the home list (KRHomeView) loaded behind
//     it 0.9 s later, while the pane locks itself;
//   - the home list at once otherwise.
// The gate asks for the main password; the safety word reveals a forgotten one.
//
// Past the gate, the home list's switches turn locking on and off (the enable flag file), lock
// the pane itself, and set the fast-lock and phone options. Every action that changes a
// password or destroys data asks for the current main password first: changing the password
// type (which also gives every lock entry the new password and drops the custom passwords),
// opening the password or safety-word change page, and the reset, which removes the settings
// file, the enable flag file and the companion's data and restarts the home screen.
//
// Prompts are told apart by their tags and answered by alertViewClickedButtonAtIndex. The page
// keeps one slot per kind of password prompt and releases the previous prompt of a kind before
// showing the next; killAlerts (on "KestrumKillAlerts") dismisses them all without an answer.
//
// When the Settings application leaves the foreground, popAllControllers closes every page of
// the pane, so the next opening starts again here.
//
// The earlier editions (PaneEdition) use the same page: their record is the plain settings
// file, they check for no companion, seed the record with their own markers, and put up the
// loading display once while the home-screen locker gathers the applications into the file.
// What only they do lives in EarlierEditionRoot, which the page makes in an earlier edition's
// process alone; the page's operations of those names hand over to it.

#include "foundation/Value.h"
#include "pane/model/PaneSettings.h"
#include "pane/widgets/PageSelf.h"
#include "pane/widgets/ProgressPanel.h"
#include "pane/widgets/PromptSlots.h"
#include "pane/widgets/WaitingScreen.h"
#include "prefs/ListController.h"
#include "store/SettingsFile.h"
#include "store/WrongAnswerFile.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/AlertViewDelegate.h"
#include "ui/TextFieldDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class NavigationBar;
}

namespace kestrum {

class EarlierEditionRoot;

class KestrumProSettingsAppDelegate : public prefs::ListController,
                                      public ui::AlertViewDelegate,
                                      public ui::ActionSheetDelegate,
                                      public ui::TextFieldDelegate,
                                      public PageSelf<KestrumProSettingsAppDelegate> {
public:
    static constexpr const char* className = "KestrumProSettingsAppDelegate";
    static constexpr const char* pageTitle = "Kestrum Pro";

    // Tags of the prompts of the gate and of the recovery.
    static constexpr int passwordSheetTag = 19;
    static constexpr int forgotSheetTag = 37;
    static constexpr int showPasswordSheetTag = 28;
    static constexpr int enterPassqTag = 82;
    // Tags of the prompts of the guarded actions: the warning before a password-type change,
    // the current and the new password of that change, the current password before the
    // safety-word change, the password change and the reset, and the reset's warning.
    static constexpr int pasTag = 91;
    static constexpr int passwordSheetNumTag = 46;
    static constexpr int passwordNumTag = 55;
    static constexpr int enterPassSafetyWordTag = 64;
    static constexpr int enterPassPasswordTag = 73;
    static constexpr int enterPassResetTag = 65171;
    static constexpr int resetWarningTag = 87123;
    // The notice of a settings file the pane cannot read, when it offers to put the last good
    // copy back: "Restore" (0) or "Dismiss" (1).
    static constexpr int unreadableSettingsTag = 60613;

    // The earlier editions' Lock All and Unlock All questions and the respring question.
    static constexpr int lockAllTag = 909;
    static constexpr int unlockAllTag = 868;
    static constexpr int respringTag = 77;

    // The splash image view and the count badges of the LockAppsID and HideAppsID rows.
    static constexpr int splashTag = 424162;
    static constexpr int lockedCountTag = 1264;
    static constexpr int hiddenCountTag = 1928;

    KestrumProSettingsAppDelegate();
    ~KestrumProSettingsAppDelegate() override;

    // --- The settings record: PaneSettings under the root page's names, for the code that
    // calls them by these ---
    static std::optional<foundation::Value> getObjectWithKey(
        const std::optional<std::string>& key, bool isBool)
    {
        return PaneSettings::getObjectWithKey(key, isBool);
    }
    static std::optional<foundation::Value> setting(const char* key, bool isBool = false)
    {
        return PaneSettings::setting(key, isBool);
    }
    static SettingsWrite writeDictToSave(const std::optional<foundation::Dictionary>& changes)
    {
        return PaneSettings::writeDictToSave(changes);
    }
    static SettingsWrite removeObjectForMyKey(const std::optional<std::string>& key)
    {
        return PaneSettings::removeObjectForMyKey(key);
    }
    static SettingsWrite writeTempLockApps(
        const std::optional<foundation::Array>& apps, bool isUnlocking)
    {
        return PaneSettings::writeTempLockApps(apps, isUnlocking);
    }

    // --- Class operations ---
    // Resets the Settings navigation bar, tells the home-screen locker to re-read the
    // settings, dismisses every prompt of every live page and closes every page of the pane.
    static void popAllControllers();
    // Asks the companion (in the earlier editions, the home-screen locker) to gather the
    // applications again (PaneSettings).
    static void delayLoad() { PaneSettings::delayLoad(); }

    // --- Start-up and the lists ---
    // Runs the start-up checks and shows the start list, the gate or the home list.
    void initForContentSize(gfx::Size size) override;
    // Shows the home list, without the phone row where there is no phone, with its count
    // badges and title.
    void delayLoading();
    void removePhoneCell();
    void setupDefaultImage();
    // Shrinks and fades the splash image away; nothing when it is not there.
    void animateToRemoveDefault();
    void prepareToReloadCellLabels();
    // Shows the number of lock entries and of hidden applications on their rows.
    void reloadAllCellLabels();
    // Dismisses every prompt held in the slots, without animation and without an answer.
    void killAlerts();
    std::string navigationTitle() const;

    // The earlier editions' part of the page: made by initForContentSize in an earlier
    // edition's process, null in the iOS 6 pane.
    const EarlierEditionRoot* earlierEdition() const { return m_earlier.get(); }

    // --- The earlier editions' loading display (EarlierEditionRoot; nothing in the iOS 6 pane)
    // ---
    // Puts the display up, disables the table and asks the locker to gather the applications.
    void showWaitingScreen();
    // One step notice of the locker ("CheckOnAppLoading").
    void updateAppLoading();
    // The locker has finished ("KestrumDoneWaiting"): closes the display, enables the table.
    void doneWaiting();

    // --- The earlier editions' Lock All and Unlock All ---
    // Ask first, with an action sheet tagged lockAllTag or unlockAllTag.
    void lockAllApps();
    void unlockAllApps();
    // Button 0 of the Lock All sheet locks all, button 0 of any other sheet unlocks all.
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    // Put the panel up and run lockAll or unlockAll 0.5 s later.
    void initLockAll();
    void initUnlockAll();
    // Every gathered application locked with the main password (custom passwords on
    // applications are dropped), or none locked and the main password the only custom one.
    // A write the store does not make is reported (SaveOutcome); when the lock entries are not
    // written, nothing further is.
    void lockAll();
    void unlockAll();

    // --- The earlier editions' fast lock: it takes effect only after the home screen restarts
    // ---
    // The question tagged respringTag: "Respring!" (0) or "Nevermind" (1).
    void respringWarningAlert();
    // Inverts the stored FastLock and restarts the home screen ("killall SpringBoard").
    void prepToRespring();
    // Puts the fast-lock switch back to the stored value.
    void cancelRespring();

    // --- The gate and recovery ---
    void showLockScreen();
    // The gate's typing check while it has no "Enter" button: the text as it was plus what
    // is typed (a deletion is not applied) opens the page when it equals the main password.
    // Every edit is allowed.
    bool shouldChangeCharactersInRange(
        ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    // The gate's back button: closes the gate and leaves the pane.
    void popThisController();
    // The safety word asked from the gate.
    void forgotPass();
    void showPassword();
    // The safety word asked by the home list's forgot-password row.
    void forgotPassword();
    // An information prompt: the message, the title and "Dismiss", with no answer.
    void errorAlert(const std::string& message, const std::string& withTitle);
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

    // --- The switches of the home list ---
    // "1" while the enable flag file exists, else "0".
    foundation::Value getDylibSettings(prefs::Specifier& specifier);
    // On makes the enable flag file (empty), off removes it. When the file is not as asked
    // (the disk refused), the owner is told and the switch shows the file as it is.
    void kestrumDylib(const foundation::Value& value, prefs::Specifier& specifier);
    foundation::Value getLockSettings(prefs::Specifier& specifier);
    void lockSettings(const foundation::Value& value, prefs::Specifier& specifier);
    foundation::Value getFastSettings(prefs::Specifier& specifier);
    void kestrumFast(const foundation::Value& value, prefs::Specifier& specifier);
    foundation::Value getPhoneStatus(prefs::Specifier& specifier);
    void phoneStatus(const foundation::Value& value, prefs::Specifier& specifier);
    foundation::Value getPasswordType(prefs::Specifier& specifier);
    // The earlier editions' switches "LockIcon" (LockWiggle) and "LockDeletion"
    // (LockAppDelete): the stored boolean, false when absent; any other id reads "0" and
    // writes nothing.
    foundation::Value getSettingsStatus(prefs::Specifier& specifier);
    void willSetSettings(const foundation::Value& value, prefs::Specifier& specifier);
    // Whatever the switch was moved to, warns that custom passwords go and starts the type
    // change; it stores nothing itself.
    void setPasswordType(const foundation::Value& value, prefs::Specifier& specifier);

    // --- The guarded actions ---
    // The current password before a password-type change.
    void showChangePasswordType();
    // Its message: the earlier editions name the type it changes to.
    std::string typeChangeMessage();
    // The new password, on the keyboard of the other type.
    void changePasswordToOpposite();
    // Puts the password-type switch back to the stored type.
    void setPreferenceBack();
    // The changes that give every lock entry the new password, whatever it had, and make the
    // new password the only custom password. Read from the record as it is now and written
    // together with the new password, so the record never holds half a type change. (The change
    // page's operation of the same name moves only the entries of the old main password and
    // keeps the custom passwords.)
    static foundation::Dictionary deleteOldPasswordAddNew(const std::string& newPassword);
    void changePassword();
    void changeSafetyWord();
    // Asks for the current password with one of the enterPass tags.
    void enterPassword(int tag);
    // Pushes the change page of that name ("Safety Word" or "Password").
    void pushNextController(const std::string& name);
    // The "Reset" bar button: the warning before the reset.
    void showResetToDefaultsAlert();
    // Removes the settings file, the enable flag file and the companion's data folder, then
    // restarts the home screen, which ends this process: nothing of the page is used after.
    void passwordCorrectResetDefaults();

    // The prompt slots, for those who look at the page from outside.
    const std::shared_ptr<ui::AlertView>& passwordSheet() const
    {
        return m_prompts[passwordSheetSlot];
    }

protected:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // A page that left the Settings navigation stack closes its prompts and delayed calls.
    void viewDidDisappear(bool animated) override;

private:
    // The earlier editions' part works through the page's lists, prompt slots and helpers.
    friend class EarlierEditionRoot;
    using PageSelf::self;
    void bindSelectors();
    // The start-up from the settings record on: seeds it at the first opening, then shows the
    // start list, the gate or the home list.
    void startFromRecord();
    // The notice of an unreadable settings file, offering the good copy when there is one.
    // Whether the edition's settings file is there but holds no readable record.
    static bool settingsUnreadable();
    void showUnreadableSettings();
    // Puts the good copy back and starts from it.
    void restoreGoodCopy();
    bool loadList(const char* name);
    void addResetButtonWhereNeeded();
    std::shared_ptr<ui::AlertView> makeSafetyWordPrompt(const std::string& message, int tag);

    static bool hasMainPassword();
    static bool readBool(const char* key);
    // True when the typed text equals the stored value of the key, both as "%@" prints them;
    // false when nothing is stored.
    static bool matchesStored(const std::string& typed, const char* key);
    // Judges a typed password or safety word against the stored value of the key under the
    // limit on wrong answers: while answers are refused the text is not compared at all.
    static WrongAnswerFile::Verdict judgeAnswer(const std::string& typed, const char* key);
    // The message a password or safety-word prompt shows: the usual one, or how long to wait
    // while answers are refused.
    static std::string askingMessage(const std::string& usual);
    // "Try again in …" under the title, while answers are refused.
    void refusedAlert(const std::string& title);
    // What a refused or wrong main password at a guarded action says.
    void passwordRefusedAlert(WrongAnswerFile::Verdict verdict);
    // Leaves the pane from behind the gate: back to the Settings list.
    void leaveFromGate();
    // The bar of the Settings application's navigation controller, or null.
    static std::shared_ptr<ui::NavigationBar> settingsNavigationBar();
    // Stores a record switch's new value; a value the store did not write is reported and the
    // switch shows the stored one again.
    void saveSwitch(const char* key, const foundation::Value& value, prefs::Specifier& specifier);
    // The answer to the new password of a type change: stores it with the other type.
    void changeToOppositeType(const std::string& newPassword);
    // A prompt of the guarded actions asking for a password: a secure field with the number pad
    // or the default keyboard, "Enter" and "Cancel", tagged.
    std::shared_ptr<ui::AlertView> makePasswordPrompt(
        std::string title, std::string message, std::string placeholder, bool numberPad, int tag);

    // The prompt slots, in the order killAlerts dismisses them: the gate, the warning before a
    // password-type change, the current and the new password of that change, the current
    // password before the other guarded actions, the safety word asked by the forgot-password
    // row, the safety word asked from the gate, and the revealed password.
    enum PromptSlot : std::size_t {
        passwordSheetSlot,
        pasSlot,
        passwordSheetNumSlot,
        passwordNumSlot,
        enterPassSlot,
        enterPassqSlot,
        forgotSheetSlot,
        showPasswordSheetSlot,
        promptSlotCount,
    };
    PromptSlots m_prompts { promptSlotCount };
    // What only the earlier editions do, with its state; null in the iOS 6 pane.
    std::unique_ptr<EarlierEditionRoot> m_earlier;
    // True from the gate's showing until its right answer: the home list must not be reached
    // while it holds, so a gate closed without that answer leaves the pane.
    bool m_behindGate { false };
};

} // namespace kestrum
