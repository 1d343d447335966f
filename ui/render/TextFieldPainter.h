#pragma once

// A text field: its border (none, a line, a bezel or a white rounded rectangle), its text
// centred between top and bottom in its font, colour and alignment, the placeholder in light
// grey while the text is empty, a secure text masked as one "•" per character, and a blue
// caret while it is being edited. A text too wide for an edited field shows its end.

#include "ui/render/Painter.h"

#include <string>
#include <string_view>

namespace ui::render {

class TextFieldPainter : public Painter {
public:
    void paint(gfx::Context&, View&, gfx::Rect bounds) const override;

    // The text a secure field shows: one bullet per character (code point) of the text.
    static std::string maskedText(std::string_view text);
};

} // namespace ui::render
