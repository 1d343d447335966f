#pragma once

// The root of a view tree on screen. A window shows its root view controller's
// view below the status bar; makeKeyAndVisible() puts the window on screen in
// front of the others of its level and makes it receive the keyboard.

#include "ui/View.h"

namespace ui {

class Window : public View {
public:
    static constexpr double normalLevel = 0;
    static constexpr double keyboardLevel = 500;
    static constexpr double statusBarLevel = 1000;
    static constexpr double alertLevel = 2000;
    // Posted in the window's process, with the window as sender, when close() takes it off the
    // screen.
    static constexpr const char* didBecomeHiddenNotification
        = "UIWindowDidBecomeHiddenNotification";
    // Height of the status bar above the root view controller's view.
    static constexpr double statusBarHeight = 20;

    // A window covering the current device's screen.
    static std::shared_ptr<Window> create();
    static std::shared_ptr<Window> create(gfx::Rect frame);

    explicit Window(gfx::Rect frame);
    ~Window() override;

    const std::shared_ptr<ViewController>& rootViewController() const
    {
        return m_rootViewController;
    }
    // Shows the controller's view in the window (below the status bar); the
    // former root's view leaves. On a visible window the controllers are told.
    void setRootViewController(std::shared_ptr<ViewController> controller);
    // The controller the owner looks at: the root controller, followed through what it
    // presents and through navigation stacks to their top; nothing without a root.
    std::shared_ptr<ViewController> frontViewController() const;

    double windowLevel() const { return m_windowLevel; }
    void setWindowLevel(double level) { m_windowLevel = level; }

    void makeKeyAndVisible();
    bool isKeyWindow() const;
    // On screen: shown through makeKeyAndVisible and not hidden since.
    bool isVisible() const { return m_visible && !isHidden(); }
    // Takes the window off the screen; its root controller disappears, then
    // didBecomeHiddenNotification is posted.
    void close();

private:
    std::shared_ptr<ViewController> m_rootViewController;
    double m_windowLevel { normalLevel };
    bool m_visible { false };
};

} // namespace ui
