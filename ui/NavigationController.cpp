#include "ui/NavigationController.h"

#include "ui/Classes.h"
#include "ui/DeviceInfo.h"
#include "ui/NavigationBar.h"
#include "ui/Window.h"

#include <algorithm>
#include <stdexcept>

namespace ui {

// The view of a navigation controller: it lays the bar and the top view out
// whenever its size changes.
class NavigationContainerView : public View {
public:
    NavigationContainerView(gfx::Rect frame, std::weak_ptr<ViewController> controller)
        : View(frame)
        , m_controller(std::move(controller))
    {
        setObjectClass(uiClass("UILayoutContainerView"));
    }

    void layoutSubviews() override
    {
        if (auto controller = std::static_pointer_cast<NavigationController>(m_controller.lock()))
            controller->layoutContent();
    }

private:
    std::weak_ptr<ViewController> m_controller;
};

std::shared_ptr<NavigationController> NavigationController::create(
    std::shared_ptr<ViewController> root)
{
    auto controller = std::make_shared<NavigationController>();
    if (root)
        controller->setViewControllers({ std::move(root) });
    return controller;
}

NavigationController::NavigationController()
{
    setObjectClass(uiClass("UINavigationController"));
}

NavigationController::~NavigationController() = default;

std::shared_ptr<ViewController> NavigationController::topViewController() const
{
    return m_stack.empty() ? nullptr : m_stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const
{
    auto top = topViewController();
    if (auto presented = presentedViewController())
        return presented;
    return top;
}

const std::shared_ptr<NavigationBar>& NavigationController::navigationBar()
{
    if (!m_bar) {
        m_bar = std::make_shared<NavigationBar>(
            gfx::Rect { 0, 0, DeviceInfo::screenBounds().width(), NavigationBar::height });
        std::weak_ptr<ViewController> weakSelf = weak_from_this();
        m_bar->setBackAction([weakSelf] {
            if (auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock()))
                self->popViewControllerAnimated(true);
        });
        updateBar();
    }
    return m_bar;
}

void NavigationController::loadView()
{
    gfx::Rect screen = DeviceInfo::screenBounds();
    auto view = std::make_shared<NavigationContainerView>(
        gfx::Rect {
            0, Window::statusBarHeight, screen.width(), screen.height() - Window::statusBarHeight },
        weak_from_this());
    setView(view);
    view->addSubview(navigationBar());
    layoutContent();
}

void NavigationController::layoutContent()
{
    if (!isViewLoaded())
        return;
    auto container = view();
    gfx::Rect area = container->bounds();
    navigationBar()->setFrame({ 0, 0, area.width(), NavigationBar::height });
    if (auto top = topViewController()) {
        auto topView = top->view();
        topView->setFrame({ 0, NavigationBar::height, area.width(),
            std::max(0.0, area.height() - NavigationBar::height) });
        if (topView->superview() != container)
            container->insertSubview(topView, 0);
    }
    // The bar stays in front of the content.
    container->bringSubviewToFront(*navigationBar());
}

std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const
{
    auto top = topViewController();
    if (!top)
        return {};
    return { top };
}

void NavigationController::updateBar()
{
    if (!m_bar)
        return;
    std::vector<std::shared_ptr<NavigationItem>> items;
    for (auto& controller : m_stack)
        items.push_back(controller->navigationItem());
    m_bar->setItems(std::move(items));
}

void NavigationController::showTop(const std::shared_ptr<ViewController>& oldTop, bool animated)
{
    auto self = shared_from_this();
    auto newTop = topViewController();
    updateBar();
    if (oldTop == newTop)
        return;
    bool onScreen = isAppearing();
    // A controller's view is loaded before it hears that it will appear.
    if (onScreen && newTop)
        newTop->view();
    if (onScreen && oldTop)
        oldTop->beginAppearanceTransition(false, animated);
    if (onScreen && newTop)
        newTop->beginAppearanceTransition(true, animated);
    if (oldTop && oldTop->isViewLoaded() && isViewLoaded() && oldTop->view()->superview() == view())
        oldTop->view()->removeFromSuperview();
    layoutContent();
    if (onScreen && oldTop)
        oldTop->endAppearanceTransition();
    if (onScreen && newTop)
        newTop->endAppearanceTransition();
}

void NavigationController::pushViewController(
    std::shared_ptr<ViewController> controller, bool animated)
{
    if (!controller)
        return;
    if (controller->parentViewController() || controller.get() == this
        || std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end())
        throw std::invalid_argument("a controller can be pushed only when it has no parent");
    auto oldTop = topViewController();
    controller->setParentViewController(shared_from_this());
    m_stack.push_back(std::move(controller));
    showTop(oldTop, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated)
{
    if (m_stack.size() <= 1)
        return nullptr;
    auto popped = m_stack.back();
    m_stack.pop_back();
    showTop(popped, animated);
    popped->setParentViewController(nullptr);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const ViewController& controller, bool animated)
{
    auto it = std::find_if(m_stack.begin(), m_stack.end(),
        [&](const auto& entry) { return entry.get() == &controller; });
    if (it == m_stack.end() || it + 1 == m_stack.end())
        return {};
    auto oldTop = topViewController();
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, m_stack.end());
    m_stack.erase(it + 1, m_stack.end());
    showTop(oldTop, animated);
    for (auto& entry : popped)
        entry->setParentViewController(nullptr);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(
    bool animated)
{
    if (m_stack.empty())
        return {};
    return popToViewController(*m_stack.front(), animated);
}

void NavigationController::setViewControllers(
    const std::vector<std::shared_ptr<ViewController>>& controllers, bool animated)
{
    auto oldTop = topViewController();
    auto old = std::move(m_stack);
    m_stack.clear();
    for (const auto& controller : controllers) {
        if (!controller)
            continue;
        auto parent = controller->parentViewController();
        if (parent && parent.get() != this)
            throw std::invalid_argument(
                "a controller can join a stack only when it has no other parent");
        controller->setParentViewController(shared_from_this());
        m_stack.push_back(controller);
    }
    showTop(oldTop, animated);
    for (auto& controller : old) {
        if (std::find(m_stack.begin(), m_stack.end(), controller) == m_stack.end())
            controller->setParentViewController(nullptr);
    }
}

} // namespace ui
