#pragma once

// The keyboard the phone slides up while a text field has it: the letters, or the number pad
// for keyboard type 4, 216 points tall at the foot of the screen. It is drawn by its own
// drawRect, in a window of its own above the application's (Application::keyboardWindow), so
// alerts and sheets still come over it. It takes no touches from the driver: typing goes
// through the Driver's key presses; a tap that lands on it is a tap on the keyboard, not on what
// it covers.

#include "ui/TextField.h"
#include "ui/View.h"

namespace ui {

class Keyboard : public View {
public:
    static constexpr double height = 216;

    static std::shared_ptr<Keyboard> create(gfx::Rect frame);
    explicit Keyboard(gfx::Rect frame);

    KeyboardType keyboardType() const { return m_type; }
    void setKeyboardType(KeyboardType type);
    // The number pad for keyboard type 4, else the letters.
    bool showsNumberPad() const { return m_type == KeyboardType::NumberPad; }

    void drawRect(gfx::Context& context, gfx::Rect rect) override;
    void dumpProperties(nlohmann::ordered_json& entry) const override;

private:
    void drawLetters(gfx::Context& context) const;
    void drawNumberPad(gfx::Context& context) const;

    KeyboardType m_type { KeyboardType::Default };
};

} // namespace ui
