#include "pane/widgets/TileBadges.h"

#include "pane/widgets/BadgeArtwork.h"
#include "ui/Image.h"

namespace kestrum {

const std::shared_ptr<ui::Image>& TileBadges::image(const char* fileName)
{
    auto found = m_images.find(std::string_view(fileName));
    if (found == m_images.end())
        found = m_images
                    .emplace(
                        fileName, ui::Image::withContentsOfFile(BadgeArtwork::devicePath(fileName)))
                    .first;
    return found->second;
}

} // namespace kestrum
