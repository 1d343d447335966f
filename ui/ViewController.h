#pragma once

// A controller of one screenful: it owns a view (made on first use by
// loadView), a title and a navigation item, and hears when its view comes on
// screen and leaves it.
//
// Appearance calls, in the order they come:
//   push or pop on a navigation controller: old viewWillDisappear, new
//     viewWillAppear, old viewDidDisappear, new viewDidAppear (the stack is
//     already changed during these calls);
//   modal presentation: presenter viewWillDisappear, presented viewWillAppear,
//     presented viewDidAppear, presenter viewDidDisappear;
//   dismissal: presented viewWillDisappear, presenter viewWillAppear,
//     presenter viewDidAppear, presented viewDidDisappear.
// A container (a navigation controller) gets each call before its top child.
// Transitions finish at once, animated or not: the animated flag is passed on.
//
// The appearance methods, loadView, and modal presentation and dismissal are
// sent through the runtime (selectors "viewWillAppear:", "viewDidAppear:",
// "viewWillDisappear:", "viewDidDisappear:", "loadView",
// "presentViewController:animated:completion:",
// "dismissViewControllerAnimated:completion:") so a loaded library can
// replace them on UIViewController or on any subclass's class object.
//
// Ownership: a presenter owns the controller it presents and a navigation
// controller its stack; children and presented controllers point back weakly.

#include "runtime/Object.h"
#include "ui/Forward.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace runtime {
class Class;
}

namespace ui {

class ViewController : public runtime::Object, public std::enable_shared_from_this<ViewController> {
public:
    using Completion = std::function<void()>;
    // Signatures of the replaceable selectors.
    using AppearanceSignature = void(bool);
    using LoadViewSignature = void();
    using PresentSignature = void(std::shared_ptr<ViewController>, bool, Completion);
    using DismissSignature = void(bool, Completion);

    // Defines the replaceable methods on the UIViewController class object.
    static void defineMethods(runtime::Class& viewControllerClass);

    static std::shared_ptr<ViewController> create();

    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // --- The view ---
    // The controller's view, loaded first (loadView, then viewDidLoad) when needed.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return static_cast<bool>(m_view); }
    void setView(std::shared_ptr<View> view);

    // --- Title and navigation ---
    const std::string& title() const { return m_title; }
    // Also the navigation item's title, as on the phone.
    void setTitle(std::string title);
    std::shared_ptr<NavigationItem> navigationItem();
    std::shared_ptr<ViewController> parentViewController() const { return m_parent.lock(); }
    // The nearest navigation controller among the ancestors.
    std::shared_ptr<NavigationController> navigationController() const;

    // --- Modal presentation ---
    // Presents the controller over this one's screen; the presenter is the
    // outermost container of this controller. A presenter that already
    // presents another does nothing; presenting a controller that is already
    // on screen elsewhere throws std::invalid_argument, as the phone raises.
    void presentViewController(
        std::shared_ptr<ViewController> controller, bool animated, Completion completion = {});
    // Dismisses what this controller (or its outermost container) presents,
    // or, when it presents nothing, the presented controller it belongs to.
    void dismissViewControllerAnimated(bool animated, Completion completion = {});
    void presentModalViewController(std::shared_ptr<ViewController> controller, bool animated);
    void dismissModalViewControllerAnimated(bool animated);
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    std::shared_ptr<ViewController> modalViewController() const
    {
        return presentedViewController();
    }

    // --- Appearance ---
    // True between viewWillAppear and viewWillDisappear.
    bool isAppearing() const;
    // Sends viewWillAppear or viewWillDisappear (once per change) to this
    // controller and its visible children; endAppearanceTransition sends the
    // matching "did" call. For containers and windows.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

protected:
    // Makes the view; the default is a plain view the size of the screen less
    // the status bar.
    virtual void loadView();
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool /*animated*/) { }
    virtual void viewDidAppear(bool /*animated*/) { }
    virtual void viewWillDisappear(bool /*animated*/) { }
    virtual void viewDidDisappear(bool /*animated*/) { }

    // The children that appear and disappear with this controller.
    virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const { return {}; }
    void setParentViewController(const std::shared_ptr<ViewController>& parent)
    {
        m_parent = parent;
    }

private:
    friend class NavigationController;

    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    std::shared_ptr<ViewController> outermostContainer();
    void performPresent(const std::shared_ptr<ViewController>& controller, bool animated,
        const Completion& completion);
    void performDismiss(bool animated, const Completion& completion);
    // Puts the arriving controller's view in the leaving one's place in its window, with the
    // appearance calls on both when the leaving one is on screen.
    static void swapViews(ViewController& leaving, ViewController& arriving, bool animated);
    void send(const char* selector, bool animated);

    std::shared_ptr<View> m_view;
    std::string m_title;
    std::shared_ptr<NavigationItem> m_navigationItem;
    std::weak_ptr<ViewController> m_parent;
    std::shared_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    Appearance m_appearance { Appearance::Disappeared };
    bool m_transitionAnimated { false };
};

} // namespace ui
