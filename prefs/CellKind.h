#pragma once

// The kinds of row a specifier can stand for, named in specifier lists by the
// phone's cell names ("PSSwitchCell"...).

#include <optional>
#include <string_view>

namespace prefs {

enum class CellKind {
    Group, // starts a section: its label is the header, its "footerText" the footer
    Switch,
    EditText,
    SecureEditText,
    Button,
    Link,
    StaticText,
};

// "PSGroupCell", "PSSwitchCell", "PSEditTextCell", "PSSecureEditTextCell",
// "PSButtonCell", "PSLinkCell", "PSStaticTextCell".
std::string_view cellKindName(CellKind kind);
// The kind of that name, or nothing for any other name.
std::optional<CellKind> cellKindNamed(std::string_view name);

inline bool isTextCell(CellKind kind)
{
    return kind == CellKind::EditText || kind == CellKind::SecureEditText;
}

} // namespace prefs
