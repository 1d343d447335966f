#include "ui/Application.h"

#include "device/Process.h"
#include "ui/Classes.h"
#include "ui/DeviceInfo.h"
#include "ui/Keyboard.h"
#include "ui/ModalPanel.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <algorithm>

namespace ui {

Application::Application(device::Process& process)
    : runtime::Object(uiClass("UIApplication"))
    , m_process(process)
    , m_layoutPass(process.runLoop().observeTurnEnd([this] { layOut(); }))
{
}

Application::~Application() = default;

Application& Application::shared()
{
    return device::Process::current().local<Application>();
}

bool Application::hasShared()
{
    return device::Process::currentOrNull() != nullptr;
}

void Application::layOut()
{
    // Copies: laying out may show or hide windows and panels.
    const auto windows = m_windows;
    for (const auto& window : windows)
        window->layoutIfNeeded();
    const auto panels = m_panels;
    for (const auto& panel : panels)
        panel->layoutIfNeeded();
}

std::shared_ptr<Window> Application::topWindow() const
{
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        if (!(*it)->isHidden() && *it != m_keyboardWindow)
            return *it;
    }
    return nullptr;
}

std::shared_ptr<ViewController> Application::frontViewController() const
{
    auto window = topWindow();
    return window ? window->frontViewController() : nullptr;
}

std::shared_ptr<ModalPanel> Application::topPanel() const
{
    return m_panels.empty() ? nullptr : m_panels.back();
}

void Application::showWindow(std::shared_ptr<Window> window)
{
    if (std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end())
        return;
    // Windows of a higher level stay in front of those of a lower one.
    auto at = std::find_if(m_windows.begin(), m_windows.end(),
        [&](const auto& shown) { return shown->windowLevel() > window->windowLevel(); });
    m_windows.insert(at, std::move(window));
}

void Application::hideWindow(const Window& window)
{
    std::erase_if(m_windows, [&](const auto& shown) { return shown.get() == &window; });
    if (m_keyWindow.lock().get() == &window)
        m_keyWindow.reset();
}

void Application::makeKeyWindow(const std::shared_ptr<Window>& window)
{
    m_keyWindow = window;
}

void Application::pushPanel(std::shared_ptr<ModalPanel> panel)
{
    m_panels.push_back(std::move(panel));
}

void Application::removePanel(const ModalPanel& panel)
{
    std::erase_if(m_panels, [&](const auto& shown) { return shown.get() == &panel; });
}

bool Application::setFirstResponder(View* view)
{
    auto current = m_firstResponder.lock();
    if (current.get() == view)
        return true;
    // The former holder gives the focus up first; it may refuse.
    if (current && view != nullptr && !current->resignFirstResponder())
        return false;
    if (view == nullptr)
        m_firstResponder.reset();
    else
        m_firstResponder = view->weak_from_this();
    updateKeyboard();
    return true;
}

std::shared_ptr<Keyboard> Application::keyboard() const
{
    if (!m_keyboardWindow
        || std::find(m_windows.begin(), m_windows.end(), m_keyboardWindow) == m_windows.end())
        return nullptr;
    return m_keyboard;
}

std::optional<gfx::Rect> Application::keyboardFrame() const
{
    auto shown = keyboard();
    if (!shown)
        return std::nullopt;
    return shown->convertRectToView(shown->bounds(), nullptr);
}

void Application::updateKeyboard()
{
    auto field = std::dynamic_pointer_cast<TextField>(m_firstResponder.lock());
    if (!field) {
        if (m_keyboardWindow)
            hideWindow(*m_keyboardWindow);
        return;
    }
    if (!m_keyboardWindow) {
        gfx::Rect screen = DeviceInfo::screenBounds();
        m_keyboardWindow = std::make_shared<Window>(screen);
        m_keyboardWindow->setWindowLevel(Window::keyboardLevel);
        m_keyboardWindow->setUserInteractionEnabled(false);
        m_keyboard = Keyboard::create(
            { 0, screen.height() - Keyboard::height, screen.width(), Keyboard::height });
        m_keyboardWindow->addSubview(m_keyboard);
    }
    m_keyboard->setKeyboardType(field->keyboardType());
    showWindow(m_keyboardWindow);
}

void Application::post(const char* name)
{
    m_process.notificationCenter().post(name, this);
}

void Application::resignActive()
{
    if (m_state != State::Active)
        return;
    m_state = State::Inactive;
    post(willResignActiveNotification);
}

void Application::enterBackground()
{
    if (m_state == State::Background)
        return;
    if (m_state == State::Active)
        resignActive();
    m_state = State::Background;
    post(didEnterBackgroundNotification);
}

void Application::enterForeground()
{
    if (m_state != State::Background)
        return;
    m_state = State::Inactive;
    post(willEnterForegroundNotification);
}

void Application::becomeActive()
{
    if (m_state == State::Active)
        return;
    if (m_state == State::Background)
        enterForeground();
    m_state = State::Active;
    post(didBecomeActiveNotification);
}

} // namespace ui
