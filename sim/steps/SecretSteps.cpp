/*
 * Looks for one text in two places, the lines of the device log and then the screen dump of each
 * process that has an application object, and fails at the first match. The entry at the end plays
 * the search directly, so it needs no application in front.
 */
#include "sim/steps/SecretSteps.h"

#include "device/Device.h"
#include "device/Process.h"
#include "sim/steps/Step.h"
#include "sim/steps/StepContext.h"
#include "ui/Application.h"
#include "ui/ScreenDump.h"

#include <nlohmann/json.hpp>
#include <string>

namespace sim {

namespace {

StepResult expectNowhere(StepContext& context, const Step& step)
{
    const std::string& text = step.argument(0);
    // The failure names where the text was found, never the text around it: what surrounds
    // a leaked secret may be another one.
    for (const std::string& line : context.device().logLines()) {
        // A plain substring test that minds case: abc is found in xabcx but not in ABC.
        if (line.find(text) != std::string::npos)
            return StepResult::failed("the text is in a line of the device log");
    }
    for (device::Process* process : context.device().processes()) {
        // Entered before the static calls below, which take no process argument.
        device::Process::Scope scope(*process);
        if (!ui::Application::hasShared())
            continue;
        const std::string dump = ui::ScreenDump::capture(ui::Application::shared()).dump();
        if (dump.find(text) != std::string::npos)
            return StepResult::failed(
                "the text is in the screen dump of " + process->bundleIdentifier());
    }
    return StepResult::done();
}

} // namespace

std::vector<StepEntry> SecretSteps::entries()
{
    return {
        { { "expect nowhere", { { "TEXT" } } },
            "No line of the device log and no screen dump of a running application holds the "
            "text.",
            expectNowhere },
    };
}

} // namespace sim
