#pragma once

#include <string>
#include <utility>

namespace gfx {

// A font by family, size in points and weight. The phone's system font is stood in for by
// "Liberation Sans", which has the same metrics on every machine that has it installed.
class Font {
public:
    static constexpr const char* systemFamily = "Liberation Sans";

    static Font system(double size) { return Font(systemFamily, size, false); }
    static Font boldSystem(double size) { return Font(systemFamily, size, true); }

    const std::string& family() const { return m_family; }
    double size() const { return m_size; }
    bool isBold() const { return m_bold; }
    Font withSize(double size) const { return Font(m_family, size, m_bold); }

    // Height of one line of text in this font, as text layout spaces lines.
    double lineHeight() const;

    friend bool operator==(const Font&, const Font&) = default;

private:
    Font(std::string family, double size, bool bold)
        : m_family(std::move(family))
        , m_size(size)
        , m_bold(bold)
    {
    }

    std::string m_family;
    double m_size { 0 };
    bool m_bold { false };
};

} // namespace gfx
