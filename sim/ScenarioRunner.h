#pragma once

// Plays a scenario script on a device, step by step, and stops at the first step that fails.
// Each step is played by the handler of its entry in StepRegistry. Failures and script errors are
// written as "SCRIPT:LINE: ..." with what was expected, what was found and the relevant part of the
// device or screen.

#include "sim/steps/Step.h"
#include "sim/steps/StepContext.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace device {
class Device;
}

namespace sim {

class ScenarioRunner {
public:
    enum class Outcome {
        Passed = 0, // every step passed
        Failed = 1, // a step failed: an expectation, or an action whose target is not there
        ScriptError = 2, // the script cannot be read or played
    };

    struct Options {
        std::string scriptName { "script" }; // names the script in messages
        std::optional<std::filesystem::path> shotsFolder; // where `shot` writes; none: no pictures
        bool summary { true }; // end a passing run with one line on out
        double pictureScale { 2 }; // pixels a point of the pictures `shot` writes
    };

    // Messages about failures go to err; what the script asks to print (dump) and the summary
    // go to out. The device must outlive the runner.
    ScenarioRunner(device::Device&, Options, std::ostream& out, std::ostream& err);

    // Parses the whole script first, so a script error is reported before any step runs.
    Outcome playText(std::string_view text);
    Outcome play(const std::vector<Step>&);

    // Goes on with another script on the same device and screen (the application in front
    // stays in front): later messages name this script, later pictures go to this folder.
    void continueWith(std::string scriptName, std::optional<std::filesystem::path> shotsFolder);

    // What the last step that did not pass reported (its reason, expected and found); a
    // passing step leaves it as it was.
    const StepResult& lastFailure() const { return m_lastFailure; }

    // The pictures written by `shot` steps so far, in order.
    const std::vector<std::filesystem::path>& shots() const { return m_context.shots(); }

    static constexpr int exitStatus(Outcome outcome) { return static_cast<int>(outcome); }

private:
    StepResult playStep(const Step&);
    void report(const Step&, const StepResult&);

    device::Device& m_device;
    Options m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    StepContext m_context;
    StepResult m_lastFailure;
};

} // namespace sim
