#pragma once

// The steps that act on or look at the screen of the application in front: launching and
// leaving applications, taps, typing, and the expectations on alerts, pages and views. Every
// action goes through the interface layer's driving entry points (ui::Driver), inside the
// front application's process, and every look goes through what the screen dump shows.

#include "sim/StepResult.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace device {
class Device;
class Process;
} // namespace device

namespace ui {
class Application;
}

namespace sim {

struct Step;

class ScreenSteps {
public:
    // `dump` prints to out. The device must outlive this object.
    ScreenSteps(device::Device& device, std::ostream& out)
        : m_device(device)
        , m_out(out)
    {
    }

    // Whether the step is one of these.
    static bool handles(std::string_view name);

    StepResult play(const Step&);

    // The process of the application in front, or null (on the home screen).
    device::Process* frontProcess() const;

private:
    StepResult launch(const Step&);
    StepResult home();
    StepResult act(const Step&, ui::Application&);
    StepResult expect(const Step&, ui::Application&);
    StepResult expectAlert(const Step&, ui::Application&);
    StepResult expectNoAlert(ui::Application&);
    StepResult expectButtons(const Step&, ui::Application&);
    StepResult expectTitle(const Step&, ui::Application&);
    StepResult expectTag(const Step&, ui::Application&);
    StepResult dump(ui::Application&);
    // Runs the step inside the front application's process.
    StepResult inFront(const Step&, const std::function<StepResult(ui::Application&)>&);

    device::Device& m_device;
    std::ostream& m_out;
    std::string m_front; // bundle identifier of the application in front; empty: the home screen
};

} // namespace sim
