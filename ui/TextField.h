#pragma once

// A one-line editable text. Typing goes to the field that is first responder
// (the keyboard focus), one key press at a time, each press asked of the
// delegate first.
//
// The delegate is held weakly: it is usually the page that owns the field.

#include "foundation/SecretText.h"
#include "gfx/Font.h"
#include "ui/Control.h"
#include "ui/TextAlignment.h"

#include <vector>

namespace ui {

// Keyboards, with the phone's numbering.
enum class KeyboardType {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
};

enum class AutocapitalizationType { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };
enum class AutocorrectionType { Default = 0, No = 1, Yes = 2 };
enum class ReturnKeyType { Default = 0, Go = 1, Next = 4, Done = 9 };
enum class TextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };

class TextField : public Control {
public:
    static std::shared_ptr<TextField> create(gfx::Rect frame = {});

    explicit TextField(gfx::Rect frame = {});

    const std::string& text() const { return m_text.text(); }
    void setText(std::string text);
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder);
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure);
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    AutocapitalizationType autocapitalizationType() const { return m_autocapitalization; }
    void setAutocapitalizationType(AutocapitalizationType type) { m_autocapitalization = type; }
    AutocorrectionType autocorrectionType() const { return m_autocorrection; }
    void setAutocorrectionType(AutocorrectionType type) { m_autocorrection = type; }
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }
    TextBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TextBorderStyle style);
    const gfx::Font& font() const { return m_font; }
    void setFont(gfx::Font font);
    gfx::Color textColor() const { return m_textColor; }
    void setTextColor(gfx::Color color);
    TextAlignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(TextAlignment alignment);

    std::shared_ptr<TextFieldDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate)
    {
        m_delegate = std::move(delegate);
    }

    // The field is editing while it is first responder.
    bool isEditing() const { return isFirstResponder(); }
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // --- The keyboard: key presses on the field ---
    // One key press putting the characters at the end of the text, after the
    // delegate allowed it; true when the text changed.
    bool insertText(const std::string& characters);
    // Types the text into this field one key press (character) at a time.
    void typeText(const std::string& text);
    // The key presses that type the text: one per character (code point).
    static std::vector<std::string> keyPresses(const std::string& text);
    // The delete key: asks the delegate about removing the last character;
    // an empty field asks nothing. True when the text changed.
    bool deleteBackward();
    // The return key: asks the delegate, then sends the editing-did-end-on-exit actions.
    void returnKeyPressed();

    void dumpProperties(nlohmann::ordered_json& entry) const override;

protected:
    void touchUpInside() override;

private:
    // Wiped when let go: a secure field holds a typed password (see foundation::SecretText).
    foundation::SecretText m_text;
    std::string m_placeholder;
    bool m_secure { false };
    KeyboardType m_keyboardType { KeyboardType::Default };
    AutocapitalizationType m_autocapitalization { AutocapitalizationType::Sentences };
    AutocorrectionType m_autocorrection { AutocorrectionType::Default };
    ReturnKeyType m_returnKeyType { ReturnKeyType::Default };
    TextBorderStyle m_borderStyle { TextBorderStyle::None };
    gfx::Font m_font { gfx::Font::system(12) };
    gfx::Color m_textColor { gfx::Color::black() };
    TextAlignment m_textAlignment { TextAlignment::Left };
    std::weak_ptr<TextFieldDelegate> m_delegate;
};

} // namespace ui
