#include "prefs/BundleRegistry.h"

namespace prefs {

void BundleRegistry::add(Bundle bundle)
{
    std::string name = bundle.name();
    m_bundles.insert_or_assign(std::move(name), std::move(bundle));
}

const Bundle* BundleRegistry::find(std::string_view name) const
{
    auto found = m_bundles.find(name);
    return found != m_bundles.end() ? &found->second : nullptr;
}

std::vector<std::string> BundleRegistry::names() const
{
    std::vector<std::string> result;
    for (const auto& [name, bundle] : m_bundles)
        result.push_back(name);
    return result;
}

} // namespace prefs
