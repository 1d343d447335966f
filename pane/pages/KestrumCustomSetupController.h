#pragma once

// The first-time setup form: the owner chooses the main password (typed
// twice), the safety word, and whether the password is numeric. It is the
// first page of the setup wrapper (KestrumSetupController) and reads its rows
// from the specifier list KRSetupView by position: in section 1, row 0 is the
// safety word, row 1 the password ("PasswordID"), row 2 the confirmation
// ("ConfirmPasswordID").
//
// "Save" shows the "Saving Information..." panel and checks the form 0.1 s
// later, so the panel is drawn first. A complete, valid form is merged into
// the settings record (SafetyWord, UniversalPassword, ShowNumbers) and the
// setup closes; otherwise an information prompt says what is wrong and the
// typed texts stay. A form the store does not write (an unreadable settings
// file) is reported the same way ("Password Error", "Your password could not
// be saved.") and the setup stays open. "Cancel" closes the setup without
// writing.

#include "foundation/Value.h"
#include "pane/widgets/PageSelf.h"
#include "pane/widgets/ProgressPanel.h"
#include "pane/widgets/PromptSlots.h"
#include "prefs/ListController.h"

#include <memory>
#include <string>

namespace ui {
class ProgressHUD;
}

namespace kestrum {

class KestrumCustomSetupController : public prefs::ListController,
                                     public PageSelf<KestrumCustomSetupController> {
public:
    static constexpr const char* className = "KestrumCustomSetupController";

    KestrumCustomSetupController();
    ~KestrumCustomSetupController() override;

    // Dismisses, without animation, the setup wrapper presented over the
    // Settings application's root controller, for as long as one is shown.
    static void popAllControllers();

    // Loads KRSetupView, puts "Cancel" and "Save" in the navigation bar, and
    // switches the password fields to the number pad 0.5 s later.
    void initForContentSize(gfx::Size size) override;

    void turnKeyboard();
    std::string navigationTitle() const;

    // Getter of the numeric switch: always "1", so it starts on.
    foundation::Value getPasswordType(prefs::Specifier& specifier);
    void setPasswordType(const foundation::Value& value, prefs::Specifier& specifier);
    // Empties both password fields (not the safety word) and gives them the
    // number pad (true) or the ASCII keyboard (false).
    void turnToNumeric(bool numeric);

    // "Save": ends editing, shows the panel unless one is up, and schedules
    // one more deferred save.
    void saveInformation();
    // The texts of the three fields that hold one ("SafetyWord", "Password",
    // "ConfirmPassword"), and "ShowNumber" always.
    foundation::Value grabStrings();
    // Checks the form and, when it is valid, writes it and closes the setup
    // once it is written; the panel is removed in every outcome.
    void actuallySaveData();
    // "Cancel", and the end of a successful save: dismisses the setup, animated.
    void doneWithPage();
    void killLoadHud();
    // An information prompt: the title, the message and "Dismiss", no answer.
    void errorAlert(const std::string& message, const std::string& withTitle);

    // Its prompts and delayed calls end when the page leaves the screen for good.
    void viewDidDisappear(bool animated) override;

    bool isNumber() const { return m_isNumber; }
    const std::shared_ptr<ui::ProgressHUD>& loadHud() const { return m_loadHud.hud(); }

private:
    using PageSelf::self;
    std::shared_ptr<prefs::Specifier> formSpecifier(int row) const;
    std::shared_ptr<prefs::TableCell> formCell(int row);

    bool m_isNumber { true };
    ProgressPanel m_loadHud;
    // Every prompt and delayed call of the page; they end with it.
    PromptSlots m_prompts;
};

} // namespace kestrum
