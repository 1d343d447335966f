#include "sim/demo/TourScripts.h"

#include <algorithm>

namespace sim {

std::optional<std::string_view> TourScripts::find(std::string_view file)
{
    auto scripts = all();
    auto found = std::find_if(
        scripts.begin(), scripts.end(), [&](const Script& script) { return script.file == file; });
    if (found == scripts.end())
        return std::nullopt;
    return found->text;
}

} // namespace sim
