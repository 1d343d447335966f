#pragma once

// A modal alert: a title, a message, buttons counted from 0, and in the text
// styles one or two text fields. show() puts it above everything; an alert
// with a text field gives that field the keyboard, so typing goes into it
// (again when an alert shown over it closes).
// The owner's choice of a button calls the delegate's answer and then closes
// the alert; dismissWithClickedButtonIndex closes it without an answer.
//
// The delegate is held weakly (usually the page that shows the alert). When
// shown, the alert's subviews are, in order: the background image view (a
// plain image view with tag 0), the title and message labels, the text
// fields and the buttons.

#include "ui/ModalPanel.h"

#include <optional>

namespace ui {

// With the phone's numbering.
enum class AlertViewStyle {
    Default = 0,
    SecureTextInput = 1,
    PlainTextInput = 2,
    LoginAndPasswordInput = 3,
};

class AlertView : public ModalPanel {
public:
    // The cancel button, when given, comes first (index 0), the others after it.
    static std::shared_ptr<AlertView> create(std::string title, std::string message,
        std::weak_ptr<AlertViewDelegate> delegate = {},
        std::optional<std::string> cancelButtonTitle = std::nullopt,
        std::vector<std::string> otherButtonTitles = {});

    AlertView();

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    const std::string& message() const { return m_message; }
    void setMessage(std::string message) { m_message = std::move(message); }
    std::shared_ptr<AlertViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate)
    {
        m_delegate = std::move(delegate);
    }

    AlertViewStyle alertViewStyle() const { return m_style; }
    // Makes the text fields of the style (secure: one secure field; plain: one
    // field; login and password: a plain and a secure one).
    void setAlertViewStyle(AlertViewStyle style);
    // The style's text field of that index; an index the style has no field for
    // throws std::out_of_range, as the phone raises.
    std::shared_ptr<TextField> textFieldAtIndex(int index) const;

    // Shows the alert above every window and other panel.
    void show();

    void dumpProperties(nlohmann::ordered_json& entry) const override;

protected:
    void answer(int index) override;
    bool hasAnswerHandler() const override { return !m_delegate.expired(); }
    void layoutPanel() override;
    void becameTopPanel() override;

private:
    std::string m_title;
    std::string m_message;
    std::weak_ptr<AlertViewDelegate> m_delegate;
    AlertViewStyle m_style { AlertViewStyle::Default };
    std::vector<std::shared_ptr<TextField>> m_textFields;
    std::shared_ptr<ImageView> m_background;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<Label> m_messageLabel;
};

} // namespace ui
