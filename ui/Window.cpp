#include "ui/Window.h"

#include "device/NotificationCenter.h"
#include "device/Process.h"
#include "ui/Application.h"
#include "ui/Classes.h"
#include "ui/DeviceInfo.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"

namespace ui {

std::shared_ptr<Window> Window::create()
{
    return create(DeviceInfo::screenBounds());
}

std::shared_ptr<Window> Window::create(gfx::Rect frame)
{
    return std::make_shared<Window>(frame);
}

Window::Window(gfx::Rect frame)
    : View(frame)
{
    setObjectClass(uiClass("UIWindow"));
}

Window::~Window() = default;

std::shared_ptr<ViewController> Window::frontViewController() const
{
    auto front = m_rootViewController;
    // A presentation or navigation chain is short; the bound only guards against a cycle.
    for (int depth = 0; front && depth < 64; ++depth) {
        if (auto presented = front->presentedViewController(); presented && presented != front) {
            front = presented;
            continue;
        }
        auto navigation = std::dynamic_pointer_cast<NavigationController>(front);
        if (!navigation || !navigation->topViewController())
            break;
        front = navigation->topViewController();
    }
    return front;
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (controller == m_rootViewController)
        return;
    auto self = shared_from_this();
    auto former = std::move(m_rootViewController);
    if (former) {
        if (m_visible)
            former->beginAppearanceTransition(false, false);
        former->view()->removeFromSuperview();
        if (m_visible)
            former->endAppearanceTransition();
    }
    m_rootViewController = std::move(controller);
    if (!m_rootViewController)
        return;
    auto view = m_rootViewController->view();
    gfx::Rect area = bounds();
    view->setFrame({ 0, statusBarHeight, area.width(), area.height() - statusBarHeight });
    if (m_visible)
        m_rootViewController->beginAppearanceTransition(true, false);
    addSubview(view);
    if (m_visible)
        m_rootViewController->endAppearanceTransition();
}

void Window::makeKeyAndVisible()
{
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    auto& application = Application::shared();
    application.showWindow(self);
    application.makeKeyWindow(self);
    setHidden(false);
    if (m_visible)
        return;
    m_visible = true;
    if (m_rootViewController) {
        m_rootViewController->beginAppearanceTransition(true, false);
        m_rootViewController->endAppearanceTransition();
    }
}

bool Window::isKeyWindow() const
{
    return Application::hasShared() && Application::shared().keyWindow().get() == this;
}

void Window::close()
{
    if (!m_visible)
        return;
    auto self = shared_from_this();
    m_visible = false;
    if (m_rootViewController) {
        m_rootViewController->beginAppearanceTransition(false, false);
        m_rootViewController->endAppearanceTransition();
    }
    Application::shared().hideWindow(*this);
    device::Process::current().notificationCenter().post(didBecomeHiddenNotification, this);
}

} // namespace ui
