#pragma once

// Text as the standard looks draw it: one line centred in a box from top to bottom, in a
// colour, optionally with the phone's one-point engraved shadow; and the interface layer's
// text settings in the drawing layer's terms.

#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "ui/TextAlignment.h"

#include <optional>
#include <string_view>

namespace ui::render {

class TextDrawing {
public:
    struct Style {
        gfx::Font font { gfx::Font::system(17) };
        gfx::Color color { gfx::Color::black() };
        gfx::TextAlignment alignment { gfx::TextAlignment::Center };
        gfx::LineBreakMode lineBreak { gfx::LineBreakMode::TailTruncation };
        std::optional<gfx::Color> shadowColor;
        gfx::Size shadowOffset { 0, -1 };
    };

    // One line of the text in the box, centred between its top and bottom and cut by the
    // style's mode when it is too wide. Answers the size drawn.
    static gfx::Size drawLine(
        gfx::Context&, std::string_view text, const gfx::Rect& box, const Style&);
    // Wrapped lines from the top of the box, as many as fit.
    static gfx::Size drawLines(
        gfx::Context&, std::string_view text, const gfx::Rect& box, const Style&);

    static gfx::TextAlignment alignment(TextAlignment);
    static gfx::LineBreakMode lineBreak(LineBreakMode);
};

} // namespace ui::render
