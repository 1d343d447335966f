#pragma once

// The screen of an application as JSON, the way to look at a screen without
// pixels. Keys come in a fixed order and nothing depends on addresses or
// time, so two dumps of the same screen are the same text. The format is
// described in docs/SCREEN-DUMP.md.

#include "ui/Forward.h"

#include <nlohmann/json.hpp>
#include <string>

namespace ui {

class ScreenDump {
public:
    // Lays the screen out first (so tables have their cells), then describes it.
    static nlohmann::ordered_json capture(Application& application);
    // capture() of the current process's application, as indented text.
    static std::string text(int indent = 2);

    static nlohmann::ordered_json describeView(const View& view);
    static nlohmann::ordered_json describeController(ViewController& controller);
};

} // namespace ui
