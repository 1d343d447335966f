#pragma once

// The preference bundles a program carries, by name. The program (or the
// test) builds it and hands it to the Settings application, which loads a
// bundle from it when the owner opens an installed entry naming it. An entry
// naming a bundle that is not here opens nothing, as on a phone whose package
// lost its bundle.

#include "prefs/Bundle.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace prefs {

class BundleRegistry {
public:
    // Adds the bundle, replacing one of the same name.
    void add(Bundle bundle);
    // The bundle of that name, or null.
    const Bundle* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Bundle, std::less<>> m_bundles;
};

} // namespace prefs
