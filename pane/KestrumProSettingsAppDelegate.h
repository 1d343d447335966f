#pragma once

// The root page of the pane (a list page): what the owner sees on opening "Kestrum Pro" in the
// Settings application, and the class that every page of the pane reads and writes the
// settings record through.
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
// Prompts are told apart by their tags and answered by alertViewClickedButtonAtIndex. The page
// keeps one slot per kind of password prompt and releases the previous prompt of a kind before
// showing the next; killAlerts (on "KestrumKillAlerts") dismisses them all without an answer.
//
// When the Settings application leaves the foreground, popAllControllers closes every page of
// the pane, so the next opening starts again here.

#include "foundation/Value.h"
#include "prefs/ListController.h"
#include "store/SettingsFile.h"
#include "ui/AlertViewDelegate.h"
#include "ui/TextFieldDelegate.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class NavigationBar;
}

namespace kestrum {

class CustomPassAlertViewSettings;

class KestrumProSettingsAppDelegate : public prefs::ListController,
                                      public ui::AlertViewDelegate,
                                      public ui::TextFieldDelegate {
public:
    static constexpr const char* className = "KestrumProSettingsAppDelegate";

    // Tags of the prompts of the gate and of the recovery.
    static constexpr int passwordSheetTag = 19;
    static constexpr int forgotSheetTag = 37;
    static constexpr int showPasswordSheetTag = 28;
    static constexpr int enterPassqTag = 82;

    // The splash image view and the count badges of the LockAppsID and HideAppsID rows.
    static constexpr int splashTag = 424162;
    static constexpr int lockedCountTag = 1264;
    static constexpr int hiddenCountTag = 1928;

    KestrumProSettingsAppDelegate();
    ~KestrumProSettingsAppDelegate() override;

    // --- The settings record, for every page of the pane ---
    static std::optional<foundation::Value> getObjectWithKey(
        const std::optional<std::string>& key, bool isBool);
    static SettingsWrite writeDictToSave(const std::optional<foundation::Dictionary>& changes);
    static SettingsWrite removeObjectForMyKey(const std::optional<std::string>& key);
    static SettingsWrite writeTempLockApps(
        const std::optional<foundation::Array>& apps, bool isUnlocking);

    // --- Class operations ---
    // Resets the Settings navigation bar, tells the home-screen locker to re-read the
    // settings, dismisses every prompt of every live page and closes every page of the pane.
    static void popAllControllers();
    // Asks the companion to gather the applications again.
    static void delayLoad();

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

    // The "Reset" bar button.
    void showResetToDefaultsAlert();

    // The prompt slots, for those who look at the page from outside.
    const std::shared_ptr<CustomPassAlertViewSettings>& passwordSheet() const
    {
        return m_passwordSheet;
    }

protected:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    std::shared_ptr<KestrumProSettingsAppDelegate> self();
    void bindSelectors();
    bool loadList(const char* name);
    void addResetButtonWhereNeeded();
    std::shared_ptr<CustomPassAlertViewSettings> makeSafetyWordPrompt(
        const std::string& message, int tag);

    static bool hasMainPassword();
    static bool readBool(const char* key);
    // True when the typed text equals the stored value of the key, both as "%@" prints them;
    // false when nothing is stored.
    static bool matchesStored(const std::string& typed, const char* key);
    // The bar of the Settings application's navigation controller, or null.
    static std::shared_ptr<ui::NavigationBar> settingsNavigationBar();

    device::Subscription m_killAlertsObserver;

    // The prompt slots: the gate, the safety word asked from the gate, the revealed password,
    // the safety word asked by the forgot-password row, and the four prompts of the guarded
    // actions (the warning before a password-type change, the current and the new password
    // of that change, and the current password before the other guarded actions).
    std::shared_ptr<CustomPassAlertViewSettings> m_passwordSheet;
    std::shared_ptr<CustomPassAlertViewSettings> m_forgotSheet;
    std::shared_ptr<CustomPassAlertViewSettings> m_showPasswordSheet;
    std::shared_ptr<CustomPassAlertViewSettings> m_enterPassq;
    std::shared_ptr<CustomPassAlertViewSettings> m_pas;
    std::shared_ptr<CustomPassAlertViewSettings> m_passwordSheetNum;
    std::shared_ptr<CustomPassAlertViewSettings> m_passwordNum;
    std::shared_ptr<CustomPassAlertViewSettings> m_enterPass;
};

} // namespace kestrum
