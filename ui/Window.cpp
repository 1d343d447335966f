#include "ui/Window.h"

#include "ui/Application.h"
#include "ui/Classes.h"
#include "ui/DeviceInfo.h"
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
}

} // namespace ui
