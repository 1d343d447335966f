#pragma once

// The steps that act on or look at the screen of the application in front: launching and
// leaving applications, taps, typing, list rows and switches, the expectations on alerts,
// pages, rows and views, pictures and dumps. Every action goes through the driving entry
// points of the interface layer (ui::Driver) and of the list framework (prefs::ListDriver),
// inside the front application's process.
//
// The home screen starts with the first launch, as the phone starts it when it boots, and is
// in front after the home button.

#include "sim/StepResult.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // `dump` prints to out; `shot` writes into the folder, or only says on err that it has
    // none. The device must outlive this object.
    ScreenSteps(device::Device& device, std::optional<std::filesystem::path> shotsFolder,
        std::ostream& out, std::ostream& err)
        : m_device(device)
        , m_shotsFolder(std::move(shotsFolder))
        , m_out(out)
        , m_err(err)
    {
    }

    // Whether the step is one of these.
    static bool handles(std::string_view name);

    StepResult play(const Step&);

    // The process of the application in front, or null before the first launch.
    device::Process* frontProcess() const;

    // The pictures `shot` has written, in order.
    const std::vector<std::filesystem::path>& shots() const { return m_shots; }

private:
    StepResult launch(const Step&);
    StepResult home();
    // Starts the home screen when the device has one and it is not running.
    void bootHomeScreen();
    StepResult act(const Step&, ui::Application&);
    StepResult actOnList(const Step&, ui::Application&);
    StepResult expect(const Step&, ui::Application&);
    StepResult expectAlert(const Step&, ui::Application&);
    StepResult expectNoAlert(ui::Application&);
    StepResult expectButtons(const Step&, ui::Application&);
    StepResult expectTitle(const Step&, ui::Application&);
    StepResult expectTag(const Step&, ui::Application&);
    StepResult expectRow(const Step&, ui::Application&, bool present);
    StepResult expectSwitch(const Step&, ui::Application&);
    StepResult shot(const Step&, ui::Application&);
    StepResult dump(ui::Application&);
    // Runs the step inside the front application's process.
    StepResult inFront(const Step&, const std::function<StepResult(ui::Application&)>&);

    device::Device& m_device;
    std::optional<std::filesystem::path> m_shotsFolder;
    std::ostream& m_out;
    std::ostream& m_err;
    std::string m_front; // bundle identifier of the application in front; empty: none yet
    std::vector<std::filesystem::path> m_shots;
};

} // namespace sim
