#pragma once

// The progress a gatherer reports to the pane through Darwin notifications: a
// number of step notices, one every `pace` seconds of device time on the
// current process's run loop, then (when it completes) the finishing work and
// the completion notice one pace later. The companion and the locker's
// gathering for the earlier editions both report this way, under their own
// names. Starting again cancels the run under way.

#include "device/Timer.h"

#include <functional>
#include <string>
#include <vector>

namespace outside {

class InventorianProgress {
public:
    struct Names {
        std::string step;
        std::string completed;
    };

    InventorianProgress() = default;
    InventorianProgress(const InventorianProgress&) = delete;
    InventorianProgress& operator=(const InventorianProgress&) = delete;
    ~InventorianProgress() { cancel(); }

    // Posts `steps` step notices; then, when `finish` is given, runs it and posts the completion
    // notice (finish makes the result the completion announces, so it runs just before).
    void start(const Names& names, int steps, double pace, std::function<void()> finish);
    void cancel();
    bool isRunning() const;

private:
    std::vector<device::Timer> m_timers;
};

} // namespace outside
