/*
 * Turns a handler that wants the front application into a plain step handler by routing it through
 * StepContext::inFront.
 */
#include "sim/steps/StepEntry.h"

#include "sim/steps/StepContext.h"

namespace sim {

StepHandler onFrontApplication(FrontStepHandler handler)
{
    return [handler = std::move(handler)](StepContext& context, const Step& step) {
        return context.inFront(step,
            [&](ui::Application& application) { return handler(context, step, application); });
    };
}

} // namespace sim
