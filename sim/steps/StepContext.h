#pragma once

// What the steps of one scenario run share: the device, the application in front, where
// pictures go and where printed output goes. Every step handler gets it.
//
// The home screen starts with the first launch, as the phone starts it when it boots, and is
// in front after the home button. Which application is in front is the device's to know.

#include "sim/steps/StepResult.h"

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

class StepContext {
public:
    // `dump` prints to out; `shot` writes into the folder at that many pixels a point, or only
    // says on err that it has none. The device must outlive this object.
    StepContext(device::Device& device, std::optional<std::filesystem::path> shotsFolder,
        double pictureScale, std::ostream& out, std::ostream& err)
        : m_device(device)
        , m_shotsFolder(std::move(shotsFolder))
        , m_pictureScale(pictureScale)
        , m_out(out)
        , m_err(err)
    {
    }

    device::Device& device() { return m_device; }
    std::ostream& out() { return m_out; }
    std::ostream& err() { return m_err; }

    // The bundle identifier of the application in front; empty before the first launch.
    const std::string& front() const;
    // The process of the application in front, or null before the first launch.
    device::Process* frontProcess() const;
    // Starts the application, or brings it forward; the application in front, when it is
    // another one, is left through the home button first. Fails, changing nothing, while the
    // screen is locked.
    StepResult launch(const Step&, const std::string& bundleIdentifier);
    // The home button: the home screen comes to the front (when the device has one).
    void pressHome();
    // A double press of the home button: the home screen with the app switcher.
    void doublePressHome();
    // A failure for a step that would reach an application while the screen is locked, else
    // nothing. Nothing starts from a locked phone: only the lock screen's own controls
    // (its camera, its "Unlock") take touches until it is unlocked.
    std::optional<StepResult> refusedWhileLocked(const Step&);
    // Runs the body inside the front application's process; fails when none is in front.
    StepResult inFront(const Step&, const std::function<StepResult(ui::Application&)>& body);

    // Where `shot` writes; nothing: no pictures.
    const std::optional<std::filesystem::path>& shotsFolder() const { return m_shotsFolder; }
    void setShotsFolder(std::optional<std::filesystem::path> folder)
    {
        m_shotsFolder = std::move(folder);
    }
    double pictureScale() const { return m_pictureScale; }
    // The pictures written so far, in order.
    const std::vector<std::filesystem::path>& shots() const { return m_shots; }
    void addShot(std::filesystem::path path) { m_shots.push_back(std::move(path)); }

private:
    // Starts the home screen when the device has one and it is not running.
    void bootHomeScreen();
    // Sends the application in front, unless it is the home screen, to the background.
    void leaveFront();

    device::Device& m_device;
    std::optional<std::filesystem::path> m_shotsFolder;
    double m_pictureScale { 2 };
    std::ostream& m_out;
    std::ostream& m_err;
    std::vector<std::filesystem::path> m_shots;
};

} // namespace sim
