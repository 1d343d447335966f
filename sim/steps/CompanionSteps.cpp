/*
 * Scripts the companion by editing the behaviour stored in the device's file system. Each step's
 * handler passes changeBehaviour a small function that sets its own fields; changeBehaviour reads
 * the stored behaviour, applies the function and writes the result back. The steps therefore build
 * on one another through that stored state.
 */
#include "sim/steps/CompanionSteps.h"

#include "device/Device.h"
#include "outside/InventorianBehaviour.h"
#include "sim/steps/Step.h"
#include "sim/steps/StepContext.h"

#include <functional>

namespace sim {

namespace {

using outside::InventorianBehaviour;

// Changes the stored behaviour; the companion reads it at its next request.
StepResult changeBehaviour(
    StepContext& context, const std::function<void(InventorianBehaviour&)>& change)
{
    device::FileSystem& files = context.device().fileSystem();
    // Starts from what is stored rather than from a fresh behaviour, so that a step changes its
    // own fields and leaves those set by earlier steps.
    InventorianBehaviour behaviour = InventorianBehaviour::read(files);
    change(behaviour);
    if (auto written = behaviour.write(files); !written)
        return StepResult::failed(written.error().message);
    return StepResult::done();
}

} // namespace

std::vector<StepEntry> CompanionSteps::entries()
{
    using Kind = ParameterKind;
    using Answer = InventorianBehaviour::Answer;
    return {
        { { "companion normal" },
            "The companion answers a request with its six steps, then the list and completion "
            "(the default).",
            [](StepContext& context, const Step&) {
                return changeBehaviour(context,
                    [](InventorianBehaviour& behaviour) { behaviour.answer = Answer::Normal; });
            } },
        { { "companion silent" }, "The companion is installed but answers nothing.",
            [](StepContext& context, const Step&) {
                return changeBehaviour(context,
                    [](InventorianBehaviour& behaviour) { behaviour.answer = Answer::Silent; });
            } },
        { { "companion stall", { { "N", Kind::Integer } },
              [](const Step& step) -> std::optional<std::string> {
                  // Zero passes: the companion may stall before its first step.
                  if (step.number(0) < 0)
                      return "the number of steps cannot be negative";
                  return std::nullopt;
              } },
            "The companion posts N steps and never completes.",
            [](StepContext& context, const Step& step) {
                return changeBehaviour(context, [&](InventorianBehaviour& behaviour) {
                    // The answer and its count go out in one write, so a stalling companion is not
                    // stored with the count of an earlier step.
                    behaviour.answer = Answer::Stall;
                    behaviour.stallSteps = static_cast<int>(step.number(0));
                });
            } },
        { { "companion pace", { { "SECONDS", Kind::Duration } } },
            "Seconds of device time between two of the companion's posts (0.1 by default); the "
            "locker's gathering for the earlier editions keeps the same pace.",
            [](StepContext& context, const Step& step) {
                // The answer is left alone, so a pace can be combined with a normal or a stalling
                // companion, in either order.
                return changeBehaviour(context,
                    [&](InventorianBehaviour& behaviour) { behaviour.pace = step.number(0); });
            } },
    };
}

} // namespace sim
