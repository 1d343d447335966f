#pragma once

// The locker's question for one locked application or folder, in the password
// prompt view under the locker's own runtime class name: titled with the
// item's name, "Enter your password:", one secure field ("Enter Password", the
// number pad for numeric passwords), "Cancel" (0) and "Open" (1). "Open" with a
// password the check accepts runs the opening; any other text puts the question
// up again with the field empty and "Wrong password, try again:"; "Cancel"
// leaves everything as it is. The typed text goes nowhere but the check.
//
// Answers count towards the limit on wrong answers every password prompt of the product shares
// (kestrum::WrongAnswerLimit): while answers are refused the check is not run, and the question
// says how long to wait ("Try again in 5 minutes") instead of its message.
//
// The prompt is the delegate of its alert, which holds it weakly: whoever asks
// keeps the prompt alive while it is up.

#include "ui/AlertViewDelegate.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class AlertView;
}

namespace outside {

class SpringBoardLockerPrompt : public ui::AlertViewDelegate,
                                public std::enable_shared_from_this<SpringBoardLockerPrompt> {
public:
    static constexpr const char* className = "SpringBoardLockerAlertView";
    static constexpr const char* message = "Enter your password:";
    static constexpr const char* retryMessage = "Wrong password, try again:";
    static constexpr int cancelIndex = 0;
    static constexpr int openIndex = 1;

    using Check = std::function<bool(const std::string& typed)>;
    using Open = std::function<void()>;

    // Shows the question over the current process's screen.
    static std::shared_ptr<SpringBoardLockerPrompt> show(
        std::string title, bool numberPad, Check check, Open open);

    SpringBoardLockerPrompt(std::string title, bool numberPad, Check check, Open open);

    // The alert on screen (or the last one shown).
    std::shared_ptr<ui::AlertView> alert() const { return m_alert; }
    bool isShown() const;
    // Takes the question away without an answer.
    void dismiss();

    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

private:
    void present(const std::string& text);
    // The message, or how long to wait while answers are refused.
    static std::string asking(const char* usual);

    std::string m_title;
    bool m_numberPad;
    Check m_check;
    Open m_open;
    std::shared_ptr<ui::AlertView> m_alert;
};

} // namespace outside
