#pragma once

// What a tap at a point of the screen reaches, as the step that names it: a button of the alert
// or a titled button (`tap "Lock"`), an icon of the home screen (`tap-icon Camera`), a tile of the
// lock, hide and launch hidden applications pages (`tap-tile Photos`), a row of a settings list
// (`open "Lock Applications"`). A recording made of these reads as what the person
// did, and replays on a screen laid out a little differently. Only a name that leads to that very
// view is given: one that two views share, or a control inside a row, is left to `tap-at`.

#include <optional>
#include <string>

namespace gfx {
struct Point;
}

namespace ui {
class Application;
}

namespace sim {

class TapTarget {
public:
    // The step line naming what a tap at the point (screen points) reaches in the application, or
    // nothing when nothing there has a name of its own. Runs inside the application's process.
    static std::optional<std::string> nameAt(ui::Application& application, gfx::Point point);
};

} // namespace sim
