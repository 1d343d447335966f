#pragma once

// The status bar across the top of the screen: signal bars and the carrier at the left, the
// time in the middle, the battery at the right, on grey or black. The clock shows the
// device's virtual time as a time of day that starts at 9:41 AM when the device starts, so
// pictures of the same screen at the same moment are the same.

#include "gfx/Context.h"
#include "gfx/Geometry.h"

#include <string>
#include <string_view>

namespace ui::render {

class StatusBar {
public:
    enum class Style { Grey, Black };

    // The time of day shown after the device has run for the seconds ("9:41 AM", "12:05 PM").
    static std::string timeText(double deviceSeconds);

    static void paint(gfx::Context&, const gfx::Rect& bar, Style, std::string_view time);
};

} // namespace ui::render
