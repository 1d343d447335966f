#include "sim/SleepButtonSteps.h"

#include "sim/Step.h"
#include "ui/Application.h"

namespace sim {

namespace {

bool isLocked(const ui::Application& application)
{
    return application.state() == ui::Application::State::Background;
}

StepResult lock(StepContext&, const Step&, ui::Application& application)
{
    if (isLocked(application))
        return StepResult::failed("the screen is locked already");
    application.resignActive();
    application.enterBackground();
    return StepResult::done();
}

StepResult unlock(StepContext&, const Step&, ui::Application& application)
{
    if (!isLocked(application))
        return StepResult::failed("the screen is not locked");
    application.enterForeground();
    application.becomeActive();
    return StepResult::done();
}

} // namespace

std::vector<StepEntry> SleepButtonSteps::entries()
{
    return {
        { { "lock" },
            "The sleep button: the application in front resigns active and enters the "
            "background; the screen is locked.",
            onFrontApplication(lock) },
        { { "unlock" }, "Wakes and unlocks the phone: the application in front becomes active.",
            onFrontApplication(unlock) },
    };
}

} // namespace sim
