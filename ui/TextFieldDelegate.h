#pragma once

// What a text field asks its delegate. Every method is optional; the defaults
// allow everything.

#include "ui/Forward.h"

#include <cstddef>
#include <string>

namespace ui {

// A span of text in UTF-16 code units, as the phone counts.
struct TextRange {
    std::size_t location { 0 };
    std::size_t length { 0 };

    friend bool operator==(const TextRange&, const TextRange&) = default;
};

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) { }
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) { }
    // Asked before every key press: the range of the current text the press
    // replaces and what it puts there (empty for a deletion). The field's text
    // is still the old one during the call; false refuses the edit.
    virtual bool shouldChangeCharactersInRange(TextField&, TextRange, const std::string&)
    {
        return true;
    }
    // Asked when the return key is pressed.
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

} // namespace ui
