#pragma once

// The application object of one process: its windows and key window, the
// alerts and action sheets on screen (above every window, the last shown on
// top), the keyboard focus, the record of view animations, and the notices of
// leaving and re-entering the foreground.
//
// At the end of every turn of its process's run loop the application lays out
// what is on screen (layOut), as the phone's transaction commit does before
// anything is drawn: so tables have their visible cells whether or not a
// picture is ever taken.
//
// Each process has its own (Process::local); shared() answers the one of the
// process whose code is running.

#include "device/Subscription.h"
#include "gfx/Geometry.h"
#include "runtime/Object.h"
#include "ui/Forward.h"

#include <memory>
#include <optional>
#include <vector>

namespace device {
class Process;
}

namespace ui {

class Application : public runtime::Object {
public:
    // The phone's names, posted in-process with the application as sender.
    static constexpr const char* willResignActiveNotification
        = "UIApplicationWillResignActiveNotification";
    static constexpr const char* didEnterBackgroundNotification
        = "UIApplicationDidEnterBackgroundNotification";
    static constexpr const char* willEnterForegroundNotification
        = "UIApplicationWillEnterForegroundNotification";
    static constexpr const char* didBecomeActiveNotification
        = "UIApplicationDidBecomeActiveNotification";

    enum class State { Active, Inactive, Background };

    explicit Application(device::Process& process);
    ~Application() override;

    // The application of the current process (made on first use).
    static Application& shared();
    // True when some process is current, so shared() has one to answer for.
    static bool hasShared();

    device::Process& process() const { return m_process; }

    // --- Windows ---
    // The visible windows, back to front.
    const std::vector<std::shared_ptr<Window>>& windows() const { return m_windows; }
    std::shared_ptr<Window> keyWindow() const { return m_keyWindow.lock(); }
    // The frontmost visible window, or null.
    std::shared_ptr<Window> topWindow() const;
    // The page the person looks at: the top window's front view controller, followed through
    // what it presents and through navigation stacks to their top; null without one.
    std::shared_ptr<ViewController> frontViewController() const;

    // --- Alerts and action sheets on screen, bottom to top ---
    const std::vector<std::shared_ptr<ModalPanel>>& panels() const { return m_panels; }
    std::shared_ptr<ModalPanel> topPanel() const;

    // --- Keyboard focus ---
    std::shared_ptr<View> firstResponder() const { return m_firstResponder.lock(); }
    // The keyboard on screen while a text field has the focus (its keyboard type), in a window
    // of its own above the application's others and below alerts and sheets; null otherwise.
    // That window is never the top window: the pages stay what the owner acts on.
    std::shared_ptr<Keyboard> keyboard() const;
    // The keyboard's frame on screen, when it is shown.
    std::optional<gfx::Rect> keyboardFrame() const;

    // --- Layout ---
    // Lays out every window shown and every alert and sheet: views marked as
    // needing layout run layoutSubviews, tables create and refresh their
    // visible cells. Runs at the end of every turn; drawing is asked apart.
    void layOut();

    // --- Foreground and background ---
    State state() const { return m_state; }
    void resignActive();
    void enterBackground();
    void enterForeground();
    void becomeActive();

    // --- View animations committed in this process, oldest first ---
    const std::vector<std::shared_ptr<Animation>>& animations() const { return m_animations; }
    void clearAnimations() { m_animations.clear(); }

private:
    friend class Animation;
    friend class ModalPanel;
    friend class View;
    friend class Window;

    void showWindow(std::shared_ptr<Window> window);
    void hideWindow(const Window& window);
    void makeKeyWindow(const std::shared_ptr<Window>& window);
    void pushPanel(std::shared_ptr<ModalPanel> panel);
    void removePanel(const ModalPanel& panel);
    // Moves the focus; the former holder is not asked (its resign already ran).
    bool setFirstResponder(View* view);
    // Shows the keyboard for a text field with the focus, or takes it away.
    void updateKeyboard();
    void post(const char* name);

    device::Process& m_process;
    device::Subscription m_layoutPass;
    std::vector<std::shared_ptr<Window>> m_windows;
    std::weak_ptr<Window> m_keyWindow;
    std::vector<std::shared_ptr<ModalPanel>> m_panels;
    std::weak_ptr<View> m_firstResponder;
    std::shared_ptr<Window> m_keyboardWindow;
    std::shared_ptr<Keyboard> m_keyboard;
    State m_state { State::Active };
    std::vector<std::shared_ptr<Animation>> m_animations;
    // Animations between begin and commit, innermost last.
    std::vector<std::shared_ptr<Animation>> m_openAnimations;
};

} // namespace ui
