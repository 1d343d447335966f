/*
 * Finds an embedded file by its exact name and derives a media type from a name's ending, whether
 * or not a file has that name.
 */
#include "sim/serve/WebAssets.h"

#include <algorithm>

namespace sim {

std::optional<WebAssets::File> WebAssets::find(std::string_view name)
{
    auto files = all();
    auto found = std::find_if(
        files.begin(), files.end(), [&](const File& file) { return file.name == name; });
    if (found == files.end())
        return std::nullopt;
    return *found;
}

std::string_view WebAssets::mediaType(std::string_view name)
{
    if (name.ends_with(".html"))
        return "text/html; charset=utf-8";
    if (name.ends_with(".js"))
        return "text/javascript; charset=utf-8";
    if (name.ends_with(".css"))
        return "text/css; charset=utf-8";
    if (name.ends_with(".svg"))
        return "image/svg+xml";
    // The endings are matched by case, so "PAGE.HTML" gets this generic type too.
    return "application/octet-stream";
}

} // namespace sim
