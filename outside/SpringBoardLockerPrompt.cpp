#include "outside/SpringBoardLockerPrompt.h"

#include "prompt/PasswordPromptView.h"
#include "store/WrongAnswerFile.h"
#include "ui/TextField.h"

namespace outside {

std::shared_ptr<SpringBoardLockerPrompt> SpringBoardLockerPrompt::show(
    std::string title, bool numberPad, Check check, Open open)
{
    auto prompt = std::make_shared<SpringBoardLockerPrompt>(
        std::move(title), numberPad, std::move(check), std::move(open));
    prompt->present(asking(message));
    return prompt;
}

SpringBoardLockerPrompt::SpringBoardLockerPrompt(
    std::string title, bool numberPad, Check check, Open open)
    : m_title(std::move(title))
    , m_numberPad(numberPad)
    , m_check(std::move(check))
    , m_open(std::move(open))
{
}

void SpringBoardLockerPrompt::present(const std::string& text)
{
    auto alert = kestrum::PasswordPromptView::create(
        className, m_title, text, weak_from_this(), { "Cancel", "Open" });
    alert->addSecureField(
        "Enter Password", m_numberPad ? ui::KeyboardType::NumberPad : ui::KeyboardType::Default);
    m_alert = alert;
    alert->show();
}

std::string SpringBoardLockerPrompt::asking(const char* usual)
{
    return kestrum::WrongAnswerFile::ofCurrentProcess().messageOr(usual);
}

bool SpringBoardLockerPrompt::isShown() const
{
    return m_alert && m_alert->isVisible();
}

void SpringBoardLockerPrompt::dismiss()
{
    if (m_alert)
        m_alert->dismissWithClickedButtonIndex(kestrum::PasswordPromptView::noAnswer, false);
}

void SpringBoardLockerPrompt::alertViewClickedButtonAtIndex(
    ui::AlertView& alertView, int buttonIndex)
{
    if (&alertView != m_alert.get() || buttonIndex != openIndex)
        return;
    // The opening may drop the asker's last reference to this prompt.
    auto self = shared_from_this();
    auto field = alertView.textFieldAtIndex(0);
    // While answers are refused the text is not checked at all.
    auto verdict = kestrum::WrongAnswerFile::ofCurrentProcess().judge(
        [&] { return m_check(field->text()); });
    field->setText({}); // the closed alert keeps no password
    // The alert closes after this answer; a new one asks again, its field empty.
    if (verdict != kestrum::WrongAnswerFile::Verdict::Right) {
        present(asking(retryMessage));
        return;
    }
    m_open();
}

} // namespace outside
