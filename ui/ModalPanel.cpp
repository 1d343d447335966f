#include "ui/ModalPanel.h"

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Window.h"

#include <utility>

namespace ui {

ModalPanel::ModalPanel() = default;

ModalPanel::~ModalPanel() = default;

int ModalPanel::addButtonWithTitle(std::string title)
{
    m_buttonTitles.push_back(std::move(title));
    return static_cast<int>(m_buttonTitles.size()) - 1;
}

std::optional<std::string> ModalPanel::buttonTitleAtIndex(int index) const
{
    if (index < 0 || index >= numberOfButtons())
        return std::nullopt;
    return m_buttonTitles[static_cast<std::size_t>(index)];
}

void ModalPanel::makeButtonViews()
{
    for (auto& view : m_buttonViews)
        view->removeFromSuperview();
    m_buttonViews.clear();
    std::weak_ptr<View> weakSelf = weak_from_this();
    for (int index = 0; index < numberOfButtons(); ++index) {
        auto button = Button::create(ButtonType::Custom);
        button->setTitle(m_buttonTitles[static_cast<std::size_t>(index)]);
        button->addAction(ControlEvent::TouchUpInside, [weakSelf, index] {
            if (auto self = std::static_pointer_cast<ModalPanel>(weakSelf.lock()))
                self->clickButton(index);
        });
        addSubview(button);
        m_buttonViews.push_back(std::move(button));
    }
}

void ModalPanel::present()
{
    if (m_visible)
        return;
    m_visible = true;
    layoutPanel();
    auto& application = Application::shared();
    // The panel takes the screen: the keyboard of whatever lies below goes away.
    m_keyboardBefore.reset();
    if (auto responder = application.firstResponder();
        responder && !responder->isDescendantOf(*this)) {
        m_keyboardBefore = responder;
        responder->resignFirstResponder();
    }
    application.pushPanel(std::static_pointer_cast<ModalPanel>(shared_from_this()));
}

void ModalPanel::clickButton(int index)
{
    if (!m_visible || index < 0 || index >= numberOfButtons())
        return;
    // The answer may drop every other reference to the panel.
    auto self = shared_from_this();
    bool handled = hasAnswerHandler();
    answer(index);
    close();
    if (handled)
        m_keyboardBefore.reset();
    else
        giveKeyboardBack();
}

void ModalPanel::giveKeyboardBack()
{
    auto before = std::exchange(m_keyboardBefore, {}).lock();
    auto& application = Application::shared();
    // Another panel, or what the answer opened, keeps the screen; so does a field that has
    // the keyboard again already.
    if (!before || application.topPanel() || application.firstResponder())
        return;
    if (Window* window = before->window(); window && window->isVisible())
        before->becomeFirstResponder();
}

void ModalPanel::dismissWithClickedButtonIndex(int, bool)
{
    close();
}

void ModalPanel::close()
{
    if (!m_visible)
        return;
    auto self = shared_from_this();
    m_visible = false;
    auto& application = Application::shared();
    if (auto responder = application.firstResponder();
        responder && responder->isDescendantOf(*this))
        responder->resignFirstResponder();
    application.removePanel(*this);
    if (auto below = application.topPanel())
        below->becameTopPanel();
}

} // namespace ui
