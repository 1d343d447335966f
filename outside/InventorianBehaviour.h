#pragma once

// How the companion stand-in answers a request, so scripts and tests can play
// a companion that is slow, stuck or mute: normally it posts its six steps and
// then completion, one every `pace` seconds of device time; silent, it answers
// nothing; stalled, it posts `steps` steps and never completes. Kept in a small
// property list of the stand-in's own on the device (outside the companion's
// data folder, so the reset keeps it), read at every request.

#include "foundation/Result.h"

#include <string_view>

namespace device {
class FileSystem;
}

namespace outside {

struct InventorianBehaviour {
    enum class Answer { Normal, Silent, Stall };

    static constexpr int normalSteps = 6;
    static constexpr double normalPace = 0.1;
    static constexpr std::string_view file
        = "/var/mobile/Library/Preferences/com.tovu.inventorian.behaviour.plist";

    Answer answer { Answer::Normal };
    int stallSteps { 0 }; // steps posted when stalled
    double pace { normalPace }; // seconds between two posts

    // The stored behaviour; the normal one when the file is missing or unreadable.
    static InventorianBehaviour read(const device::FileSystem&);
    foundation::Result<void> write(device::FileSystem&) const;

    // Steps posted before completion (or before stalling).
    int steps() const { return answer == Answer::Stall ? stallSteps : normalSteps; }
    bool completes() const { return answer == Answer::Normal; }
};

} // namespace outside
