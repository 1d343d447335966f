#include "sim/ScenarioRunner.h"

#include "device/Device.h"
#include "sim/ScriptParser.h"
#include "sim/steps/StepRegistry.h"

#include <exception>
#include <ostream>

namespace sim {

ScenarioRunner::ScenarioRunner(
    device::Device& device, Options options, std::ostream& out, std::ostream& err)
    : m_device(device)
    , m_options(std::move(options))
    , m_out(out)
    , m_err(err)
    , m_context(device, m_options.shotsFolder, m_options.pictureScale, out, err)
{
}

ScenarioRunner::Outcome ScenarioRunner::playText(std::string_view text)
{
    ParsedScript script = ScriptParser::parse(text);
    if (!script.ok()) {
        m_err << m_options.scriptName << ':' << script.error->line
              << ": script error: " << script.error->reason << '\n';
        return Outcome::ScriptError;
    }
    return play(script.steps);
}

ScenarioRunner::Outcome ScenarioRunner::play(const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        StepResult result = playStep(step);
        if (result.isDone())
            continue;
        m_lastFailure = result;
        report(step, result);
        return result.status == StepResult::Status::Failed ? Outcome::Failed : Outcome::ScriptError;
    }
    if (m_options.summary)
        m_out << m_options.scriptName << ": " << steps.size()
              << (steps.size() == 1 ? " step" : " steps") << " passed\n";
    return Outcome::Passed;
}

void ScenarioRunner::continueWith(
    std::string scriptName, std::optional<std::filesystem::path> shotsFolder)
{
    m_options.scriptName = std::move(scriptName);
    m_options.shotsFolder = shotsFolder;
    m_context.setShotsFolder(std::move(shotsFolder));
}

StepResult ScenarioRunner::playStep(const Step& step)
{
    try {
        const StepEntry* entry = StepRegistry::find(step.name);
        if (!entry)
            return StepResult::scriptError(
                "'" + step.name + "' is not available in this build yet");
        StepResult result = entry->play(m_context, step);
        // Between two steps of the owner, whatever the device has due now runs, as it would
        // while a person moves a finger.
        if (result.isDone() && !step.name.starts_with("expect "))
            m_device.runUntilIdle();
        return result;
    } catch (const std::exception& error) {
        return StepResult::failed(std::string("the step raised an error: ") + error.what());
    }
}

void ScenarioRunner::report(const Step& step, const StepResult& result)
{
    bool failed = result.status == StepResult::Status::Failed;
    m_err << m_options.scriptName << ':' << step.line << ": "
          << (failed ? "failed" : "script error") << ": " << step.source << '\n';
    if (!result.reason.empty())
        m_err << "  " << result.reason << '\n';
    if (!result.expected.empty() || !result.found.empty()) {
        m_err << "  expected: " << result.expected << '\n';
        m_err << "  found:    " << result.found << '\n';
    }
    if (!result.context.empty()) {
        std::string_view context = result.context;
        while (!context.empty()) {
            std::size_t end = context.find('\n');
            m_err << "  | " << context.substr(0, end) << '\n';
            context.remove_prefix(end == std::string_view::npos ? context.size() : end + 1);
        }
    }
}

} // namespace sim
