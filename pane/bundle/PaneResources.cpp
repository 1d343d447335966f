#include "pane/bundle/PaneResources.h"

namespace kestrum {

std::optional<foundation::Data> PaneResources::file(std::string_view name)
{
    for (const File& entry : files()) {
        if (entry.name == name)
            return foundation::Data(entry.bytes.begin(), entry.bytes.end());
    }
    return std::nullopt;
}

std::map<std::string, foundation::Data> PaneResources::all()
{
    std::map<std::string, foundation::Data> result;
    for (const File& entry : files())
        result.emplace(
            std::string(entry.name), foundation::Data(entry.bytes.begin(), entry.bytes.end()));
    return result;
}

} // namespace kestrum
