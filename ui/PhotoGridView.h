#pragma once

// Pictures in a grid of four columns, oldest first, each a button named after its file
// ("IMG_0001.PNG") that the owner taps to pick it. A grid without pictures says so.

#include "ui/View.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {

class PhotoGridView : public View {
public:
    using PickAction = std::function<void(const std::string& devicePath)>;

    static constexpr double cellSize = 75;
    static constexpr double spacing = 4;
    static constexpr const char* emptyText = "No Photos";

    static std::shared_ptr<PhotoGridView> create(gfx::Rect frame);

    explicit PhotoGridView(gfx::Rect frame);

    // Shows the pictures at these device paths (those that cannot be read are left out).
    void setPhotoPaths(const std::vector<std::string>& devicePaths);
    // The paths of the pictures shown, in order.
    const std::vector<std::string>& photoPaths() const { return m_paths; }
    void setPickAction(PickAction action) { m_pick = std::move(action); }

private:
    std::vector<std::string> m_paths;
    PickAction m_pick;
};

} // namespace ui
