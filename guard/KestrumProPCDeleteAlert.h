#pragma once

// The guard's password prompt: put up by a guard hook over a view that has already been
// presented, it decides that view's fate. The right password closes the prompt and leaves the
// view; "Cancel", or a wrong password in button mode, takes the view away again.
//
// The prompt is its own alert delegate and, in typing mode, its field's delegate. Typing mode
// (the owner's LaunchButton off) closes it the moment the typed text equals the expected
// password; button mode adds "Enter" and checks only then. Under the owner's DelayLock a right
// password also sets the delay flag, which quiets the guard in every process.
//
// A shown prompt is kept alive by the application, a prompt waiting for its delayed show by
// that timer; the hook that made it keeps no reference. The in-process notice
// "KestrumSuicide" closes every open prompt of the process and takes each guarded view away.
//
// A prompt is about the view it guards: once that view has left the screen (its window was
// taken away, as unlocking takes the lock screen's camera), the prompt closes unanswered and
// its delayed show, if any, never comes. A prompt dies with its process anyway.

#include "device/Subscription.h"
#include "device/Timer.h"
#include "prompt/CustomPassAlertViewPCM.h"
#include "prompt/PromptSurround.h"
#include "ui/AlertViewDelegate.h"
#include "ui/TextFieldDelegate.h"

#include <memory>
#include <string>

namespace ui {
class TextField;
class View;
class ViewController;
} // namespace ui

namespace kestrum {

class KestrumProPCDeleteAlert : public CustomPassAlertViewPCM,
                                public ui::AlertViewDelegate,
                                public ui::TextFieldDelegate {
public:
    static constexpr const char* className = "KestrumProPCDeleteAlert";
    static constexpr const char* suicideNotification = "KestrumSuicide";
    // The log line written 0.2 s after a refusal.
    static constexpr const char* refusalLogLine = "Kestrum Pro :-)";
    // The title of the notice after an answer given while answers are refused.
    static constexpr const char* refusalTitle = "Too Many Attempts";
    // Seconds between creation and show for a picker's prompt, and between a refusal and its
    // log line.
    static constexpr double showDelay = 0.2;
    static constexpr double logDelay = 0.2;
    // The index the prompt closes itself with after a right password or a "KestrumSuicide".
    static constexpr int closedIndex = 2;

    // Builds the prompt of the kind the flags give and shows it, after showDelay when
    // withDelay is set.
    static std::shared_ptr<KestrumProPCDeleteAlert> initWithIsPhotos(
        bool isPhotos, bool inCameraApp, bool withDelay, bool isEmail);

    KestrumProPCDeleteAlert();
    ~KestrumProPCDeleteAlert() override;

    void setShouldKillTopApplication(bool value) { m_shouldKillTopApp = value; }
    // Keeps the controller that presented the guarded view; nothing is ignored.
    void setPViewControl(std::shared_ptr<ui::ViewController> controller);
    // The guarded controller's view takes no touches from now until the prompt is answered (or
    // closed otherwise), then takes them as it did before: a picker whose prompt comes later
    // cannot be used in between.
    void holdTouchesOf(ui::ViewController& guarded);
    // The controller whose view the prompt guards, held weakly.
    void setGuardedController(const std::shared_ptr<ui::ViewController>& guarded);
    // Closes the prompt, unanswered, when the guarded view is gone or in no window on screen.
    void closeIfGuardedViewGone();

    // --- Answers ---
    bool shouldChangeCharactersInRange(
        ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

    // Takes the guarded view away, then tells the owner the password was wrong.
    void delayWithWrongPW();
    // Takes the guarded view away, then tells the owner how long answers are refused; the
    // text was not looked at.
    void delayWithRefusal();
    // Takes the guarded view away (the first rule that applies; see the source).
    void delayDismissView();
    // Pops the Settings wallpaper album pages.
    void goBackFromWallpaper();
    void commitSuicide();
    static void failToDelay();

    // --- What the prompt knows, for tests and the screen's readers ---
    const std::string& expectedPassword() const { return m_pasString; }
    bool isPhotosApp() const { return m_isPhotosApp; }
    bool insideCameraApp() const { return m_insideCameraApp; }
    bool isInEmail() const { return m_isInEmail; }
    bool shouldKillTopApp() const { return m_shouldKillTopApp; }
    const std::shared_ptr<ui::ViewController>& pickerViewControl() const
    {
        return m_pickerViewControl;
    }
    const std::shared_ptr<ui::TextField>& passField() const { return m_passField; }

private:
    void build(bool isPhotos, bool inCameraApp, bool withDelay, bool isEmail);
    void showNow();
    // The prompt is done: no more "KestrumSuicide", no pending show, the guarded view's touches
    // back.
    void finish();
    void releaseTouches();
    void scheduleFailToDelay();
    void rightPassword();

    std::string m_pasString;
    std::shared_ptr<ui::TextField> m_passField;
    bool m_isPhotosApp { false };
    bool m_insideCameraApp { false };
    bool m_isInEmail { false };
    bool m_shouldKillTopApp { false };
    std::shared_ptr<ui::ViewController> m_pickerViewControl;

    // Black over the whole screen around the box, behind the box's parts.
    std::shared_ptr<PromptSurround> m_surround;
    device::Subscription m_suicide;
    device::Subscription m_windowHidden;
    std::weak_ptr<ui::ViewController> m_guarded;
    bool m_guards { false };
    device::Timer m_pendingShow;
    bool m_finished { false };
    // The view held by holdTouchesOf, and whether it took touches before.
    std::weak_ptr<ui::View> m_heldView;
    bool m_heldViewTookTouches { true };
};

} // namespace kestrum
