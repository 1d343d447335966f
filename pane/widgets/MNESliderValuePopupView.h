#pragma once

// The count badge of a root page row: a translucent black rounded rectangle with a number in
// bold type, drawn by the view itself.

#include "gfx/Font.h"
#include "ui/View.h"

#include <optional>
#include <string>

namespace kestrum {

class MNESliderValuePopupView : public ui::View {
public:
    static constexpr const char* className = "MNESliderValuePopupView";

    // The class is brought by the pane's bundle; made in a process that has not loaded the
    // bundle, it registers itself there under UIView.
    explicit MNESliderValuePopupView(gfx::Rect frame = {});

    const gfx::Font& font() const { return m_font; }
    void setFont(gfx::Font font);
    const std::optional<std::string>& text() const { return m_text; }
    // Stores the text and asks for a redraw.
    void setTextToDraw(std::string text);

    void drawRect(gfx::Context& context, gfx::Rect rect) override;
    void dumpProperties(nlohmann::ordered_json& entry) const override;

private:
    gfx::Font m_font { gfx::Font::boldSystem(18) };
    std::optional<std::string> m_text;
};

} // namespace kestrum
