#pragma once

// The steps of the application tile pages and their displays: tapping a tile, what a tile
// shows and where it stands, the tile scroll view's size, the progress panel, action sheets
// and navigation-bar buttons.

#include "sim/steps/StepEntry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Application;
class View;
} // namespace ui

namespace sim {

class TileSteps {
public:
    static std::vector<StepEntry> entries();

    // A tap that reached a tile's icon on the top page: the tile's name, and whether
    // `tap-tile NAME` leads to that tile alone (no other tile of the page has its name).
    struct TileTap {
        std::string name;
        bool named { false };
    };
    // What a tap that reached `hit` in the application did to the top page's tiles: nothing when
    // it is on no tile's icon (a badge or the name under it is not the icon).
    static std::optional<TileTap> tileTapped(
        ui::Application& application, const std::shared_ptr<ui::View>& hit);
};

} // namespace sim
