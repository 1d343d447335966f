#pragma once

// The page that changes the safety word or the main password, one page class for both. The
// root page pushes it once the owner has typed the current password, naming it "Safety Word"
// or "Password"; the page shows KRSafetyView or KRPasswordView, a single text field whose
// keyboard comes up at once, and the return key saves what was typed.
//
// The safety word is saved at once. The password is saved 0.1 s after the return key, under
// the "Saving Information..." panel, so the panel is drawn first; the applications and folders
// locked with the old main password move to the new one, and the new password replaces the old
// one among the known passwords (custom passwords stay). A text of the wrong length is refused
// with an information prompt and the page stays; a saved one is confirmed with a success alert
// whose "Dismiss" leaves the page 0.1 s later.
//
// The earlier editions' page has no return-key handler: their lists carry a "Save" button row
// (actions saveNewSafety and saveNewPassword) instead, so the owner can still save. There a
// saved password is announced to the locker ("tovu.kestrumpro.reload.passwords").

#include "foundation/Value.h"
#include "pane/widgets/PageSelf.h"
#include "pane/widgets/ProgressPanel.h"
#include "pane/widgets/PromptSlots.h"
#include "prefs/ListController.h"
#include "store/SettingsFile.h"
#include "ui/AlertViewDelegate.h"

#include <memory>
#include <string>

namespace ui {
class ProgressHUD;
}

namespace kestrum {

class PasswordSettingsView : public prefs::ListController,
                             public ui::AlertViewDelegate,
                             public PageSelf<PasswordSettingsView> {
public:
    static constexpr const char* className = "PasswordSettingsView";

    // The page names the root page gives; any name but the safety word's means the password.
    static constexpr const char* safetyWordName = "Safety Word";
    static constexpr const char* passwordName = "Password";

    // Tags of the two success alerts.
    static constexpr int safetyWordSuccessTag = 5665;
    static constexpr int passwordSuccessTag = 5444;

    // A page ready to push: made in the current process (which must have loaded the pane's
    // bundle) and initialised with the content size and the name.
    static std::shared_ptr<PasswordSettingsView> create(gfx::Size contentSize, std::string name);

    PasswordSettingsView();
    ~PasswordSettingsView() override;

    // Pops the top page of the Settings navigation stack, without animation, for as long as it
    // is a PasswordSettingsView.
    static void popAllControllers();

    using prefs::ListController::initForContentSize;
    // Keeps the name, loads the list for it and, on the password list, gives the field the
    // keyboard of the stored password type.
    void initForContentSize(gfx::Size size, std::string andName);

    const std::string& listName() const { return m_listName; }
    // "Change <name>".
    std::string navigationTitle() const;

    // The return key of the page's field saves.
    void _returnKeyPressed(const device::Notification& notification) override;

    // Checks the length and stores the safety word at once.
    void saveNewSafety();
    // Ends editing, shows the panel unless one is up, and saves 0.1 s later.
    void saveNewPassword();
    // Checks the length and stores the password with its groups in one write; the panel is
    // removed in every outcome.
    void actuallySavePassword();
    // The changes that move every lock entry of the stored main password to the new one and put
    // the new one in place of the old among the known passwords (custom passwords stay).
    // Passwords compare as "%@" prints them, so one stored as a number is the same password as
    // its text. (The root page's operation of the same name, for a password-type change, gives
    // every entry the new password and drops the custom passwords.) They
    // are read from the record as it is now, so they are made before the new password is
    // stored, and written together with it.
    static foundation::Dictionary deleteOldPasswordAddNew(const std::string& newPassword);

    // A success alert was answered: the page leaves 0.1 s later. Index 5 (a killed alert) is no
    // answer.
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    // Pops this page, animated, when it is the top of its navigation stack.
    void removeController();
    void killLoadHud();
    // Dismisses the success alerts without an answer.
    void killAlerts();
    // An information prompt: the message, the title and "Dismiss", with no answer.
    void errorAlert(const std::string& message, const std::string& withTitle);

    const std::shared_ptr<ui::ProgressHUD>& loadHud() const { return m_loadHud.hud(); }
    const std::shared_ptr<ui::AlertView>& suc() const { return m_prompts[sucSlot]; }
    const std::shared_ptr<ui::AlertView>& suca() const { return m_prompts[sucaSlot]; }

protected:
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // Its prompts and delayed calls end when the page leaves the screen for good.
    void viewDidDisappear(bool animated) override;

private:
    using PageSelf::self;
    bool isSafetyWordPage() const { return m_listName == safetyWordName; }
    std::shared_ptr<prefs::TableCell> fieldCell();
    // What the field holds now ("" when it is empty).
    std::string fieldText();
    void resignField();
    std::shared_ptr<ui::AlertView> makeSuccessAlert(
        std::string title, std::string message, int tag);

    std::string m_listName;
    // The success alerts, in the order killAlerts dismisses them.
    enum PromptSlot : std::size_t { sucSlot, sucaSlot, promptSlotCount };
    PromptSlots m_prompts { promptSlotCount };
    ProgressPanel m_loadHud;
};

} // namespace kestrum
