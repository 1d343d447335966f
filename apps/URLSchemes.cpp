#include "apps/URLSchemes.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace apps {

std::optional<std::string> URLSchemes::applicationFor(std::string_view url)
{
    static constexpr std::pair<std::string_view, std::string_view> schemes[] = {
        { "mailto", "com.apple.mobilemail" },
        { "photos-redirect", "com.apple.mobileslideshow" },
        { "http", "com.apple.mobilesafari" },
        { "https", "com.apple.mobilesafari" },
    };
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [name, application] : schemes) {
        if (scheme == name)
            return std::string(application);
    }
    return std::nullopt;
}

} // namespace apps
