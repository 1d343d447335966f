#include "ui/ViewController.h"

#include "runtime/Message.h"
#include "ui/Classes.h"
#include "ui/DeviceInfo.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/View.h"
#include "ui/Window.h"

#include <stdexcept>

namespace ui {

void ViewController::defineMethods(runtime::Class& cls)
{
    // Methods already there (perhaps replaced by a library) stay as they are.
    auto define
        = [&cls]<class Signature>(const char* selector, runtime::Implementation<Signature> method) {
              if (cls.ownMethod(selector) == nullptr)
                  runtime::defineMethod<Signature>(cls, selector, std::move(method));
          };
    auto self = [](runtime::Object& object) -> ViewController& {
        return static_cast<ViewController&>(object);
    };
    define.operator()<AppearanceSignature>("viewWillAppear:",
        [self](runtime::Object& object, bool animated) { self(object).viewWillAppear(animated); });
    define.operator()<AppearanceSignature>("viewDidAppear:",
        [self](runtime::Object& object, bool animated) { self(object).viewDidAppear(animated); });
    define.operator()<AppearanceSignature>(
        "viewWillDisappear:", [self](runtime::Object& object, bool animated) {
            self(object).viewWillDisappear(animated);
        });
    define.operator()<AppearanceSignature>(
        "viewDidDisappear:", [self](runtime::Object& object, bool animated) {
            self(object).viewDidDisappear(animated);
        });
    define.operator()<LoadViewSignature>(
        "loadView", [self](runtime::Object& object) { self(object).loadView(); });
    define.operator()<PresentSignature>("presentViewController:animated:completion:",
        [self](runtime::Object& object, const std::shared_ptr<ViewController>& controller,
            bool animated, const Completion& completion) {
            self(object).performPresent(controller, animated, completion);
        });
    define.operator()<DismissSignature>("dismissViewControllerAnimated:completion:",
        [self](runtime::Object& object, bool animated, const Completion& completion) {
            self(object).performDismiss(animated, completion);
        });
}

std::shared_ptr<ViewController> ViewController::create()
{
    return std::make_shared<ViewController>();
}

ViewController::ViewController()
    : runtime::Object(uiClass("UIViewController"))
{
}

ViewController::~ViewController() = default;

// --- The view ---

std::shared_ptr<View> ViewController::view()
{
    if (!m_view) {
        runtime::send<LoadViewSignature>(*this, "loadView");
        if (!m_view)
            m_view = View::create(DeviceInfo::screenBounds());
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(std::shared_ptr<View> view)
{
    m_view = std::move(view);
}

void ViewController::loadView()
{
    gfx::Rect screen = DeviceInfo::screenBounds();
    auto view = View::create(
        { 0, Window::statusBarHeight, screen.width(), screen.height() - Window::statusBarHeight });
    view->setBackgroundColor(gfx::Color::white());
    setView(std::move(view));
}

// --- Title and navigation ---

void ViewController::setTitle(std::string title)
{
    m_title = std::move(title);
    navigationItem()->setTitle(m_title);
}

std::shared_ptr<NavigationItem> ViewController::navigationItem()
{
    if (!m_navigationItem)
        m_navigationItem = std::make_shared<NavigationItem>(m_title);
    return m_navigationItem;
}

std::shared_ptr<NavigationController> ViewController::navigationController() const
{
    for (auto ancestor = m_parent.lock(); ancestor; ancestor = ancestor->m_parent.lock()) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(ancestor))
            return navigation;
    }
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::outermostContainer()
{
    auto container = shared_from_this();
    while (auto parent = container->m_parent.lock())
        container = parent;
    return container;
}

// --- Modal presentation ---

void ViewController::presentViewController(
    std::shared_ptr<ViewController> controller, bool animated, Completion completion)
{
    runtime::send<PresentSignature>(*this,
        "presentViewController:animated:completion:", std::move(controller), animated,
        std::move(completion));
}

void ViewController::dismissViewControllerAnimated(bool animated, Completion completion)
{
    runtime::send<DismissSignature>(
        *this, "dismissViewControllerAnimated:completion:", animated, std::move(completion));
}

void ViewController::presentModalViewController(
    std::shared_ptr<ViewController> controller, bool animated)
{
    presentViewController(std::move(controller), animated, {});
}

void ViewController::dismissModalViewControllerAnimated(bool animated)
{
    dismissViewControllerAnimated(animated, {});
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const
{
    if (m_presented)
        return m_presented;
    auto parent = m_parent.lock();
    return parent ? parent->presentedViewController() : nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const
{
    if (auto presenting = m_presenting.lock())
        return presenting;
    auto parent = m_parent.lock();
    return parent ? parent->presentingViewController() : nullptr;
}

void ViewController::performPresent(
    const std::shared_ptr<ViewController>& controller, bool animated, const Completion& completion)
{
    if (!controller)
        return;
    if (controller->m_presenting.lock() || controller->m_parent.lock() || controller.get() == this)
        throw std::invalid_argument("a controller that is already shown cannot be presented");
    auto presenter = outermostContainer();
    if (presenter->m_presented)
        return;
    presenter->m_presented = controller;
    controller->m_presenting = presenter;

    // The presented view takes the presenter's place in its window.
    swapViews(*presenter, *controller, animated);
    if (completion)
        completion();
}

void ViewController::swapViews(ViewController& leaving, ViewController& arriving, bool animated)
{
    bool onScreen = leaving.isAppearing();
    if (onScreen) {
        leaving.beginAppearanceTransition(false, animated);
        arriving.beginAppearanceTransition(true, animated);
    }
    if (leaving.isViewLoaded()) {
        auto leavingView = leaving.view();
        if (auto superview = leavingView->superview()) {
            auto view = arriving.view();
            view->setFrame(leavingView->frame());
            superview->addSubview(view);
            leavingView->removeFromSuperview();
        }
    }
    if (onScreen) {
        arriving.endAppearanceTransition();
        leaving.endAppearanceTransition();
    }
}

void ViewController::performDismiss(bool animated, const Completion& completion)
{
    std::shared_ptr<ViewController> presenter;
    auto container = outermostContainer();
    if (m_presented)
        presenter = shared_from_this();
    else if (container->m_presented)
        presenter = container;
    else
        presenter = container->m_presenting.lock();
    if (!presenter || !presenter->m_presented)
        return;
    auto presented = presenter->m_presented;
    // Whatever the presented controller presents goes first.
    if (presented->m_presented)
        presented->performDismiss(animated, {});

    swapViews(*presented, *presenter, animated);
    presenter->m_presented = nullptr;
    presented->m_presenting.reset();
    if (completion)
        completion();
}

// --- Appearance ---

bool ViewController::isAppearing() const
{
    return m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared;
}

void ViewController::send(const char* selector, bool animated)
{
    runtime::send<AppearanceSignature>(*this, selector, animated);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing == isAppearing())
        return;
    auto self = shared_from_this();
    m_appearance = appearing ? Appearance::Appearing : Appearance::Disappearing;
    m_transitionAnimated = animated;
    send(appearing ? "viewWillAppear:" : "viewWillDisappear:", animated);
    for (auto& child : appearanceChildren())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    if (m_appearance != Appearance::Appearing && m_appearance != Appearance::Disappearing)
        return;
    auto self = shared_from_this();
    bool appearing = m_appearance == Appearance::Appearing;
    m_appearance = appearing ? Appearance::Appeared : Appearance::Disappeared;
    send(appearing ? "viewDidAppear:" : "viewDidDisappear:", m_transitionAnimated);
    for (auto& child : appearanceChildren())
        child->endAppearanceTransition();
}

} // namespace ui
