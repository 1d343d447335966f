#include "gfx/FontLibrary.h"

#include "gfx/Font.h"

#include <fontconfig/fontconfig.h>
#include <optional>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <vector>

namespace gfx {

namespace {

// The file of the installed font with exactly this family and weight, if any.
std::optional<std::string> findFontFile(const char* family, int weight)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return std::nullopt;
    std::optional<std::string> file;
    FcChar8* matchedFamily = nullptr;
    FcChar8* matchedFile = nullptr;
    int matchedWeight = 0;
    int matchedSlant = 0;
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch
        && FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch
        && FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight) == FcResultMatch
        && FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant) == FcResultMatch
        && std::string(reinterpret_cast<const char*>(matchedFamily)) == family
        && matchedWeight == weight && matchedSlant == FC_SLANT_ROMAN)
        file = reinterpret_cast<const char*>(matchedFile);
    FcPatternDestroy(match);
    return file;
}

} // namespace

void FontLibrary::Unref::operator()(void* object) const
{
    g_object_unref(object);
}

FontLibrary& FontLibrary::shared()
{
    // Never destroyed: pango keeps references of its own to a font map it has served, so
    // releasing ours at exit would free nothing, and would run pango code while other static
    // objects are being torn down.
    struct Holder {
        Holder()
            : library()
        {
        }
        ~Holder() { }
        union {
            FontLibrary library;
        };
    };
    static Holder holder;
    return holder.library;
}

FontLibrary::FontLibrary()
{
    auto regular = findFontFile(Font::systemFamily, FC_WEIGHT_REGULAR);
    auto bold = findFontFile(Font::systemFamily, FC_WEIGHT_BOLD);
    if (regular && bold) {
        FcConfig* config = FcConfigCreate();
        bool added
            = FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(regular->c_str()))
            && FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(bold->c_str()));
        if (added) {
            m_fontMap.reset(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m_fontMap.get()), config);
            m_pinned = true;
        }
        FcConfigDestroy(config);
    }
    if (!m_fontMap)
        m_fontMap.reset(pango_cairo_font_map_new());
    m_measuringContext.reset(createContext());
}

PangoContext* FontLibrary::createContext() const
{
    PangoContext* context = pango_font_map_create_context(m_fontMap.get());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // Unrounded positions keep a text's width the same at every scale factor.
    pango_context_set_round_glyph_positions(context, FALSE);
    // The language picks shaping rules and fallback order; the host's locale must not.
    pango_context_set_language(context, pango_language_from_string("en-us"));
    return context;
}

double FontLibrary::lineHeight(const Font& font) const
{
    auto key = std::make_tuple(font.family(), font.size(), font.isBold());
    if (auto found = m_lineHeights.find(key); found != m_lineHeights.end())
        return found->second;
    PangoLayout* layout = pango_layout_new(m_measuringContext.get());
    PangoFontDescription* description = describe(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, "X", 1);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    double height = static_cast<double>(logical.height) / PANGO_SCALE;
    m_lineHeights.emplace(std::move(key), height);
    return height;
}

PangoFontDescription* FontLibrary::describe(const Font& font)
{
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.family().c_str());
    pango_font_description_set_weight(
        description, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, PANGO_STYLE_NORMAL);
    // Absolute size: one unit of the font is one point of user space, whatever the resolution.
    pango_font_description_set_absolute_size(description, font.size() * PANGO_SCALE);
    return description;
}

std::string FontLibrary::resolvedFamily(const Font& font) const
{
    PangoContext* context = createContext();
    PangoFontDescription* description = describe(font);
    std::string family;
    if (PangoFont* loaded = pango_font_map_load_font(m_fontMap.get(), context, description)) {
        PangoFontDescription* actual = pango_font_describe(loaded);
        if (const char* name = pango_font_description_get_family(actual))
            family = name;
        pango_font_description_free(actual);
        g_object_unref(loaded);
    }
    pango_font_description_free(description);
    g_object_unref(context);
    return family;
}

} // namespace gfx

// fontconfig stores its pointers as offsets, so the leak checker of sanitizer builds cannot
// follow them from pango's font caches and takes every cached pattern for a leak. Defined
// here so that every program that lays out text carries it.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks up.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
