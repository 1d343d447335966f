#pragma once

// A view showing a read-only text in one font, colour and alignment, with an
// optional shadow. Takes no touches. As on the phone of this system, a new
// label has a white background; labels over pictures set a clear one.

#include "gfx/Font.h"
#include "ui/TextAlignment.h"
#include "ui/View.h"

#include <optional>

namespace ui {

class Label : public View {
public:
    static std::shared_ptr<Label> create(gfx::Rect frame = {}, std::string text = {});

    explicit Label(gfx::Rect frame = {});

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    const gfx::Font& font() const { return m_font; }
    void setFont(gfx::Font font);
    gfx::Color textColor() const { return m_textColor; }
    void setTextColor(gfx::Color color);
    TextAlignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(TextAlignment alignment);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    // Lines the text may take; 0 means as many as it needs.
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);

    // No shadow colour means no shadow.
    std::optional<gfx::Color> shadowColor() const { return m_shadowColor; }
    void setShadowColor(std::optional<gfx::Color> color);
    gfx::Size shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(gfx::Size offset);

    // Shrink the font, down to the minimum size, until one line fits the width.
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSizeToFitWidth; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumFontSize() const { return m_minimumFontSize; }
    void setMinimumFontSize(double size);

    void dumpProperties(nlohmann::ordered_json& entry) const override;

private:
    std::string m_text;
    gfx::Font m_font { gfx::Font::system(17) };
    gfx::Color m_textColor { gfx::Color::black() };
    TextAlignment m_textAlignment { TextAlignment::Left };
    LineBreakMode m_lineBreakMode { LineBreakMode::TailTruncation };
    int m_numberOfLines { 1 };
    std::optional<gfx::Color> m_shadowColor;
    gfx::Size m_shadowOffset { 0, -1 };
    bool m_adjustsFontSizeToFitWidth { false };
    double m_minimumFontSize { 0 };
};

} // namespace ui
