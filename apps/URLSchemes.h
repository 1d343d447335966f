#pragma once

// Which application opens a URL, by its scheme, as the phone's launch services answer when an
// application asks the system to open one: "mailto:" Mail, "photos-redirect:" Photos,
// "http:" and "https:" Safari.

#include <optional>
#include <string>
#include <string_view>

namespace apps {

class URLSchemes {
public:
    // The bundle identifier of the application for the URL's scheme (compared without regard
    // to case), or nothing when no application takes it or the text has no scheme.
    static std::optional<std::string> applicationFor(std::string_view url);
};

} // namespace apps
