#pragma once

// Lays out text with pango for drawing or measuring: one line (labels) or wrapped lines in a
// box (alert messages), with the phone's alignment and line-break modes.

#include "gfx/Font.h"
#include "gfx/Geometry.h"

#include <cairo.h>
#include <memory>
#include <optional>
#include <pango/pango.h>
#include <string_view>
#include <vector>

namespace gfx {

enum class TextAlignment { Left, Center, Right };

// How text that does not fit is broken: wrapped at words or characters onto further lines,
// clipped at the box's edge, or cut with an ellipsis ("…") at the head, middle or tail.
enum class LineBreakMode {
    WordWrap,
    CharacterWrap,
    Clip,
    HeadTruncation,
    TailTruncation,
    MiddleTruncation
};

class TextLayout {
public:
    struct Options {
        // Width of the box; none lets every line take its natural width.
        std::optional<double> width;
        // Height of the box: only as many lines as fit one under another in the font's line
        // height are kept (at least the first), the same number at every scale. With a
        // truncating mode the last line kept ends in the ellipsis. None keeps every line.
        std::optional<double> height;
        TextAlignment alignment { TextAlignment::Left };
        LineBreakMode lineBreak { LineBreakMode::WordWrap };
        // Everything on one line: line breaks in the text do not start new lines.
        bool singleLine { false };
    };

    // Lays out with the given pango context, which the caller keeps alive while drawing.
    TextLayout(PangoContext*, std::string_view text, const Font&, const Options&);

    // Size of the lines kept, rounded up to whole points as the phone reports text sizes;
    // a clipped line counts no wider than the box. Empty text has the size zero.
    Size size() const { return m_size; }
    bool isEmpty() const { return m_lines.empty(); }

    // Draws the kept lines with the source of the cairo context, the box's top left at origin.
    void draw(cairo_t*, Point origin) const;

    // Measures without a drawing surface; the result is the same as on any surface.
    static Size measure(std::string_view text, const Font&, const Options&);

    // The unrounded height of one line in the font.
    static double lineHeight(const Font&);
    // How many lines of the font a box of that height holds (at least one).
    static int linesThatFit(double height, const Font&);

private:
    struct Line {
        PangoLayoutLine* line { nullptr };
        double x { 0 }; // where the line's origin goes, from the box's left edge
        double width { 0 };
        double baseline { 0 }; // from the box's top
    };
    struct Unref {
        void operator()(PangoLayout* layout) const;
    };

    std::unique_ptr<PangoLayout, Unref> m_layout;
    std::vector<Line> m_lines;
    Options m_options;
    Size m_size;
};

} // namespace gfx
