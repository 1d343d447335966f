#include "ui/TextField.h"

#include "foundation/Value.h"
#include "ui/Classes.h"
#include "ui/TextFieldDelegate.h"

#include <nlohmann/json.hpp>

namespace ui {

namespace {

// Length in bytes of the UTF-8 sequence that starts with the byte.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 1; // a stray byte counts as one character
}

std::size_t utf16Length(const std::string& text)
{
    return foundation::Value(text).textLength();
}

// The byte offset where the last code point of the text starts.
std::size_t lastCharacterStart(const std::string& text)
{
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return start;
}

} // namespace

std::shared_ptr<TextField> TextField::create(gfx::Rect frame)
{
    return std::make_shared<TextField>(frame);
}

TextField::TextField(gfx::Rect frame)
    : Control(frame)
{
    setObjectClass(uiClass("UITextField"));
}

void TextField::setText(std::string text)
{
    m_text.assign(text);
    foundation::SecretText::wipe(text);
    setNeedsDisplay();
}

void TextField::setPlaceholder(std::string placeholder)
{
    m_placeholder = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool secure)
{
    m_secure = secure;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    m_borderStyle = style;
    setNeedsDisplay();
}

void TextField::setFont(gfx::Font font)
{
    m_font = std::move(font);
    setNeedsDisplay();
}

void TextField::setTextColor(gfx::Color color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    m_textAlignment = alignment;
    setNeedsDisplay();
}

bool TextField::canBecomeFirstResponder() const
{
    return isEnabled();
}

bool TextField::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    auto self = shared_from_this();
    if (auto delegate = m_delegate.lock();
        delegate && !delegate->textFieldShouldBeginEditing(*this))
        return false;
    if (!Control::becomeFirstResponder())
        return false;
    sendActions(ControlEvent::EditingDidBegin);
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidBeginEditing(*this);
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto self = shared_from_this();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldEndEditing(*this))
        return false;
    Control::resignFirstResponder();
    sendActions(ControlEvent::EditingDidEnd);
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidEndEditing(*this);
    return true;
}

bool TextField::insertText(const std::string& characters)
{
    auto self = shared_from_this();
    TextRange range { utf16Length(m_text.text()), 0 };
    if (auto delegate = m_delegate.lock();
        delegate && !delegate->shouldChangeCharactersInRange(*this, range, characters))
        return false;
    m_text.append(characters);
    setNeedsDisplay();
    sendActions(ControlEvent::EditingChanged);
    return true;
}

void TextField::typeText(const std::string& text)
{
    for (const auto& key : keyPresses(text))
        insertText(key);
}

std::vector<std::string> TextField::keyPresses(const std::string& text)
{
    std::vector<std::string> presses;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length
            = std::min(sequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        presses.push_back(text.substr(at, length));
        at += length;
    }
    return presses;
}

bool TextField::deleteBackward()
{
    if (m_text.empty())
        return false;
    auto self = shared_from_this();
    const std::string& text = m_text.text();
    std::size_t start = lastCharacterStart(text);
    std::size_t removedLength = utf16Length(text.substr(start));
    TextRange range { utf16Length(text) - removedLength, removedLength };
    if (auto delegate = m_delegate.lock();
        delegate && !delegate->shouldChangeCharactersInRange(*this, range, {}))
        return false;
    m_text.truncate(start);
    setNeedsDisplay();
    sendActions(ControlEvent::EditingChanged);
    return true;
}

void TextField::returnKeyPressed()
{
    auto self = shared_from_this();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldReturn(*this))
        return;
    sendActions(ControlEvent::EditingDidEndOnExit);
}

void TextField::touchUpInside()
{
    becomeFirstResponder();
}

void TextField::dumpProperties(nlohmann::ordered_json& entry) const
{
    // A secure field shows one bullet per character, on the screen and in the dump.
    if (m_secure) {
        std::string masked;
        const std::string& text = m_text.text();
        for (std::size_t at = 0; at < text.size();
             at += sequenceLength(static_cast<unsigned char>(text[at])))
            masked += "\u2022";
        entry["text"] = masked;
    } else {
        entry["text"] = m_text.text();
    }
    entry["placeholder"] = m_placeholder;
    entry["secure"] = m_secure;
    entry["keyboardType"] = static_cast<int>(m_keyboardType);
    entry["editing"] = isEditing();
    Control::dumpProperties(entry);
}

} // namespace ui
