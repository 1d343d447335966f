#include "gfx/TextLayout.h"

#include "gfx/FontLibrary.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <pango/pangocairo.h>

namespace gfx {

namespace {

int toPango(double points)
{
    double units = std::round(points * PANGO_SCALE);
    return static_cast<int>(std::clamp(units, 0.0, static_cast<double>(INT_MAX)));
}

double fromPango(int units)
{
    return static_cast<double>(units) / PANGO_SCALE;
}

bool isTruncating(LineBreakMode mode)
{
    return mode == LineBreakMode::HeadTruncation || mode == LineBreakMode::TailTruncation
        || mode == LineBreakMode::MiddleTruncation;
}

PangoEllipsizeMode ellipsizeMode(LineBreakMode mode)
{
    switch (mode) {
    case LineBreakMode::HeadTruncation:
        return PANGO_ELLIPSIZE_START;
    case LineBreakMode::MiddleTruncation:
        return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::TailTruncation:
        return PANGO_ELLIPSIZE_END;
    default:
        return PANGO_ELLIPSIZE_NONE;
    }
}

// Sizes are compared after rounding up, so text exactly one line high still fits.
constexpr double fitSlack = 1e-6;

} // namespace

void TextLayout::Unref::operator()(PangoLayout* layout) const
{
    g_object_unref(layout);
}

TextLayout::TextLayout(
    PangoContext* context, std::string_view text, const Font& font, const Options& options)
    : m_layout(pango_layout_new(context))
    , m_options(options)
{
    PangoLayout* layout = m_layout.get();
    // Text from files may be malformed; pango would complain on stderr, so broken sequences
    // are replaced with U+FFFD beforehand.
    auto length = static_cast<gssize>(text.size());
    if (g_utf8_validate(text.data(), length, nullptr)) {
        pango_layout_set_text(layout, text.data(), static_cast<int>(length));
    } else {
        gchar* valid = g_utf8_make_valid(text.data(), length);
        pango_layout_set_text(layout, valid, -1);
        g_free(valid);
    }
    PangoFontDescription* description = FontLibrary::describe(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_single_paragraph_mode(layout, options.singleLine);

    // Alignment is applied per line below, so it works also where pango has no width.
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    LineBreakMode mode = options.lineBreak;
    if (options.width && mode != LineBreakMode::Clip) {
        pango_layout_set_width(layout, toPango(*options.width));
        pango_layout_set_wrap(
            layout, mode == LineBreakMode::CharacterWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
        if (isTruncating(mode)) {
            pango_layout_set_ellipsize(layout, ellipsizeMode(mode));
            // The box keeps a whole number of lines and the last one kept is ellipsized. The
            // number is counted from the font's line height, never left to pango's comparison
            // of heights, whose rounding differs with the scale the text is drawn at.
            if (options.singleLine || !options.height)
                pango_layout_set_height(layout, options.singleLine ? -1 : INT_MAX);
            else
                pango_layout_set_height(layout, -linesThatFit(*options.height, font));
        }
    }
    const int maxLines = options.height ? linesThatFit(*options.height, font) : INT_MAX;

    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    double top = 0;
    double bottom = 0;
    double widest = 0;
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        double lineTop = fromPango(logical.y);
        double lineBottom = fromPango(logical.y + logical.height);
        if (m_lines.empty())
            top = lineTop;
        else if (static_cast<int>(m_lines.size()) >= maxLines)
            break;
        Line line;
        line.line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle lineLogical;
        pango_layout_line_get_extents(line.line, nullptr, &lineLogical);
        line.x = -fromPango(lineLogical.x);
        line.width = fromPango(lineLogical.width);
        line.baseline = fromPango(pango_layout_iter_get_baseline(iter)) - top;
        m_lines.push_back(line);
        widest = std::max(widest, line.width);
        bottom = lineBottom;
    } while (!options.singleLine && pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    double boxWidth = options.width.value_or(widest);
    for (auto& line : m_lines) {
        double offset = 0;
        if (options.alignment == TextAlignment::Center)
            offset = (boxWidth - line.width) / 2;
        else if (options.alignment == TextAlignment::Right)
            offset = boxWidth - line.width;
        // A clipped line wider than its box starts at the box's left edge whatever the alignment.
        if (mode == LineBreakMode::Clip && line.width > boxWidth)
            offset = 0;
        line.x += offset;
    }

    double width = widest;
    if (options.width && mode == LineBreakMode::Clip)
        width = std::min(width, *options.width);
    if (!text.empty())
        m_size = { std::ceil(width - fitSlack), std::ceil(bottom - top - fitSlack) };
}

void TextLayout::draw(cairo_t* cr, Point origin) const
{
    if (m_lines.empty())
        return;
    cairo_save(cr);
    if (m_options.lineBreak == LineBreakMode::Clip && m_options.width) {
        // Clipped at the box's sides only: the lines kept already fit its height, and a clip
        // at the line box would shave glyphs that reach below the descent.
        cairo_new_path(cr);
        double reach = m_size.height + 2 * m_lines.front().baseline + 1;
        cairo_rectangle(
            cr, origin.x, origin.y - reach, *m_options.width, m_size.height + 2 * reach);
        cairo_clip(cr);
    }
    for (const auto& line : m_lines) {
        cairo_move_to(cr, origin.x + line.x, origin.y + line.baseline);
        pango_cairo_show_layout_line(cr, line.line);
    }
    cairo_new_path(cr);
    cairo_restore(cr);
}

Size TextLayout::measure(std::string_view text, const Font& font, const Options& options)
{
    return TextLayout(FontLibrary::shared().measuringContext(), text, font, options).size();
}

int TextLayout::linesThatFit(double height, const Font& font)
{
    double line = lineHeight(font);
    if (line <= 0)
        return 1;
    return std::max(1, static_cast<int>(std::floor((height + fitSlack) / line)));
}

double TextLayout::lineHeight(const Font& font)
{
    return FontLibrary::shared().lineHeight(font);
}

} // namespace gfx
