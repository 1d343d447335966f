#pragma once

// A push button: a title and an image per control state, target-action on
// touch up inside. A custom button shows only what it is given; a rounded
// rectangle button has the standard white rounded look. With
// showsTouchWhenHighlighted the button glows while a finger is on it.

#include "gfx/Font.h"
#include "ui/Control.h"

#include <map>
#include <optional>

namespace ui {

// Kinds of button, with the phone's numbering.
enum class ButtonType {
    Custom = 0,
    RoundedRect = 1,
    DetailDisclosure = 2,
    InfoLight = 3,
    InfoDark = 4,
    ContactAdd = 5,
};

class Button : public Control {
public:
    static std::shared_ptr<Button> create(
        ButtonType type = ButtonType::Custom, gfx::Rect frame = {});

    explicit Button(ButtonType type = ButtonType::Custom, gfx::Rect frame = {});

    ButtonType buttonType() const { return m_type; }

    void setTitle(std::optional<std::string> title, ControlState state = ControlState::Normal);
    // The title set for exactly that state, or nothing.
    std::optional<std::string> title(ControlState state = ControlState::Normal) const;
    void setImage(std::shared_ptr<Image> image, ControlState state = ControlState::Normal);
    std::shared_ptr<Image> image(ControlState state = ControlState::Normal) const;
    void setTitleColor(gfx::Color color, ControlState state = ControlState::Normal);

    // What the button shows in its current state: the value for that state,
    // else the one for the normal state.
    std::optional<std::string> currentTitle() const;
    std::shared_ptr<Image> currentImage() const;
    gfx::Color currentTitleColor() const;

    const gfx::Font& titleFont() const { return m_titleFont; }
    void setTitleFont(gfx::Font font);

    // The glow shown while the button is touched.
    bool showsTouchWhenHighlighted() const { return m_showsTouchWhenHighlighted; }
    void setShowsTouchWhenHighlighted(bool shows);

    void dumpProperties(nlohmann::ordered_json& entry) const override;

private:
    template <class T>
    static const T* lookup(const std::map<unsigned, T>& table, ControlState state);

    ButtonType m_type;
    std::map<unsigned, std::string> m_titles;
    std::map<unsigned, std::shared_ptr<Image>> m_images;
    std::map<unsigned, gfx::Color> m_titleColors;
    gfx::Font m_titleFont { gfx::Font::boldSystem(15) };
    bool m_showsTouchWhenHighlighted { false };
};

} // namespace ui
