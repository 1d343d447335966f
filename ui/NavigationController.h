#pragma once

// A stack of view controllers under a navigation bar: the top controller's
// view fills the area below the bar, and the bar shows the top controller's
// navigation item with a back button to the one below.
//
// The stack changes before the appearance calls are made (see
// ViewController.h for their order), so during them topViewController() is
// already the new top. Calls are made only while the navigation controller
// itself is on screen.

#include "ui/ViewController.h"

namespace ui {

class NavigationBar;

class NavigationController : public ViewController {
public:
    static std::shared_ptr<NavigationController> create(
        std::shared_ptr<ViewController> root = nullptr);

    NavigationController();
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_stack; }
    std::shared_ptr<ViewController> topViewController() const;
    // The controller presented over the top one, if any, else the top one.
    std::shared_ptr<ViewController> visibleViewController() const;
    const std::shared_ptr<NavigationBar>& navigationBar();

    // Pushing a controller that already has a parent (this stack included)
    // throws std::invalid_argument, as the phone raises.
    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Pops the top controller and answers it; the root controller stays (null).
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    // Pops every controller above the root, answering them bottom first.
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    // Pops the controllers above the given one; nothing when it is not on the stack.
    std::vector<std::shared_ptr<ViewController>> popToViewController(
        const ViewController& controller, bool animated);
    // Replaces the whole stack; only the old and new top controllers are told.
    void setViewControllers(
        const std::vector<std::shared_ptr<ViewController>>& controllers, bool animated = false);

protected:
    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;

private:
    friend class NavigationContainerView;

    // Puts the bar and the top controller's view in place.
    void layoutContent();
    void showTop(const std::shared_ptr<ViewController>& oldTop, bool animated);
    void updateBar();

    std::vector<std::shared_ptr<ViewController>> m_stack;
    std::shared_ptr<NavigationBar> m_bar;
};

} // namespace ui
