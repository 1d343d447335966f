#pragma once

// One copy of a device for the guard report: the device folder copied into a temporary folder
// of its own (the original is only read), opened as a phone, and a scenario runner on it that
// plays the report's steps one line at a time, as a script would.

#include "foundation/Result.h"
#include "sim/guardreport/GuardReportScreen.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace device {
class Device;
}

namespace sim {

class DeviceSession;
class ScenarioRunner;
class TemporaryFolder;

class GuardReportDevice {
public:
    struct Options {
        std::optional<std::string> passphrase; // of the settings file; nothing: the build's
        std::optional<std::filesystem::path> shotsFolder; // where `shot` writes
    };

    // Copies the device folder and opens the copy; an error when it cannot be copied or opened.
    static foundation::Result<std::unique_ptr<GuardReportDevice>> copyOf(
        const std::filesystem::path& source, const Options&);

    GuardReportDevice(std::shared_ptr<TemporaryFolder>, std::shared_ptr<DeviceSession>,
        std::optional<std::filesystem::path> shotsFolder);
    GuardReportDevice(const GuardReportDevice&) = delete;
    GuardReportDevice& operator=(const GuardReportDevice&) = delete;
    ~GuardReportDevice();

    device::Device& device();
    // Where the copy's device folder lies inside the folder close() hands over.
    static std::filesystem::path rootIn(const TemporaryFolder&);

    // Plays one line of the scenario language; false when it did not pass (see failure()).
    bool play(const std::string& line);
    // Plays an action, then lets a moment pass, as a person looks at the screen before the next
    // step (a picker's prompt comes up a little after the picker).
    bool act(const std::string& line);
    // Why the last line that did not pass failed, in one line.
    std::string failure() const;

    // Starts the phone: the home screen comes up, as at boot. A notice it puts up at once (say,
    // that the settings cannot be read) is read, as a person reads it, and dismissed.
    bool start();
    // The title of the notice the start dismissed; empty when there was none.
    const std::string& startNotice() const { return m_startNotice; }
    // Types the password into the prompt on screen and sends it; true when the prompt went.
    bool answer(const GuardPrompt&, const std::string& password);
    // The password that opens the application (its lock entry's own, else the main one), as
    // the settings record holds it.
    std::string passwordFor(std::string_view bundleIdentifier);

    // Ends the device and hands over the folder that holds the copy (and goes with it).
    std::shared_ptr<TemporaryFolder> close();

    // A word of the scenario language: the text in double quotes, with its escapes.
    static std::string quoted(std::string_view text);

private:
    std::shared_ptr<TemporaryFolder> m_folder; // outlives the session
    std::shared_ptr<DeviceSession> m_session;
    std::ostringstream m_output; // what the runner prints: not the report's business
    std::unique_ptr<ScenarioRunner> m_runner;
    std::string m_startNotice;
};

} // namespace sim
