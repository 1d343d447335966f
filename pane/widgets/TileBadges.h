#pragma once

// The badge pictures of one page's tiles: each badge file is read and decoded the first time a
// tile of the page carries it, and every later tile shows the same picture.

#include <map>
#include <memory>
#include <string>

namespace ui {
class Image;
}

namespace kestrum {

class TileBadges {
public:
    // The picture of the badge file (BadgeArtwork's names) in the current edition's bundle; null
    // when the file is missing or no picture, as ui::Image::withContentsOfFile answers.
    const std::shared_ptr<ui::Image>& image(const char* fileName);

private:
    std::map<std::string, std::shared_ptr<ui::Image>, std::less<>> m_images;
};

} // namespace kestrum
