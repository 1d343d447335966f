#pragma once

// The fonts text is laid out with. Rendering must give the same pixels on every machine, so
// the library does not use the host's font configuration (whose rules may change hinting,
// antialiasing or substitute other families): it finds the files of the system-font stand-in
// once and serves them from a private configuration that holds only those files. When the
// files are not installed it falls back to the host's configuration; isPinned() says which.
//
// Text layout runs on the main thread only; the library is built on first use and shared by
// every context of the process.

#include <map>
#include <memory>
#include <pango/pango.h>
#include <string>
#include <tuple>

namespace gfx {

class Font;

class FontLibrary {
public:
    static FontLibrary& shared();

    // True when only the stand-in font files are used, so output is machine independent.
    bool isPinned() const { return m_pinned; }

    // A fresh layout context with the fixed font options (no hinting, unhinted metrics,
    // grayscale antialiasing, unrounded glyph positions, English). The caller owns it.
    PangoContext* createContext() const;

    // The library's own context for measuring text away from any surface.
    PangoContext* measuringContext() const { return m_measuringContext.get(); }

    // A description of the font for pango; the caller owns it.
    static PangoFontDescription* describe(const Font&);

    // The unrounded height of one line of the font, measured once per font.
    double lineHeight(const Font&) const;

    // The family the font map actually resolves the font to.
    std::string resolvedFamily(const Font&) const;

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

private:
    FontLibrary();

    struct Unref {
        void operator()(void* object) const;
    };
    std::unique_ptr<PangoFontMap, Unref> m_fontMap;
    std::unique_ptr<PangoContext, Unref> m_measuringContext;
    bool m_pinned { false };
    mutable std::map<std::tuple<std::string, double, bool>, double> m_lineHeights;
};

} // namespace gfx
