#include "editions/EditionResources.h"

#include "pane/bundle/PaneResources.h"

namespace kestrum {

namespace {

// Artwork of the iOS 6 pane that the earlier editions never show.
constexpr std::string_view artworkNotInEarlierEditions[]
    = { "KestrumProMainImage.png", "BackImage.png" };

} // namespace

std::map<std::string, foundation::Data> EditionResources::bundleFiles()
{
    std::map<std::string, foundation::Data> result = PaneResources::all();
    for (std::string_view name : artworkNotInEarlierEditions)
        result.erase(std::string(name));
    for (const File& entry : files())
        result[std::string(entry.name)] = foundation::Data(entry.bytes.begin(), entry.bytes.end());
    return result;
}

} // namespace kestrum
