#include "prefs/CellKind.h"

#include <array>
#include <utility>

namespace prefs {

namespace {

constexpr std::array<std::pair<CellKind, std::string_view>, 7> names { {
    { CellKind::Group, "PSGroupCell" },
    { CellKind::Switch, "PSSwitchCell" },
    { CellKind::EditText, "PSEditTextCell" },
    { CellKind::SecureEditText, "PSSecureEditTextCell" },
    { CellKind::Button, "PSButtonCell" },
    { CellKind::Link, "PSLinkCell" },
    { CellKind::StaticText, "PSStaticTextCell" },
} };

} // namespace

std::string_view cellKindName(CellKind kind)
{
    for (const auto& [candidate, name] : names) {
        if (candidate == kind)
            return name;
    }
    return {};
}

std::optional<CellKind> cellKindNamed(std::string_view name)
{
    for (const auto& [kind, candidate] : names) {
        if (candidate == name)
            return kind;
    }
    return std::nullopt;
}

} // namespace prefs
