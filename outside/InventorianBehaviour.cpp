#include "outside/InventorianBehaviour.h"

#include "apps/PropertyListFile.h"

namespace outside {

using foundation::Value;

namespace {

constexpr const char* answerKey = "Answer";
constexpr const char* stepsKey = "Steps";
constexpr const char* paceKey = "Pace";

} // namespace

InventorianBehaviour InventorianBehaviour::read(const device::FileSystem& fileSystem)
{
    InventorianBehaviour behaviour;
    auto stored = apps::PropertyListFile::readDictionary(fileSystem, std::string(file));
    // A failed read and a read that yields no dictionary both end here, with the defaults
    // untouched.
    if (!stored || !stored.value())
        return behaviour;
    const Value& settings = *stored.value();
    // Any text other than the two compared below, a missing entry included, leaves the normal
    // answer.
    std::string answer = settings.get(answerKey).description();
    if (answer == "silent")
        behaviour.answer = Answer::Silent;
    else if (answer == "stall")
        behaviour.answer = Answer::Stall;
    // Zero is accepted: a stall with 0 steps posts no notice at all. A negative or non-numeric
    // value keeps the default.
    if (auto steps = settings.get(stepsKey).asInteger(); steps && *steps >= 0)
        behaviour.stallSteps = static_cast<int>(*steps);
    if (auto pace = settings.get(paceKey).asReal(); pace && *pace >= 0)
        behaviour.pace = *pace;
    return behaviour;
}

foundation::Result<void> InventorianBehaviour::write(device::FileSystem& fileSystem) const
{
    // Reading has no case for "normal"; it comes back as the default answer.
    const char* answerName = answer == Answer::Silent ? "silent"
        : answer == Answer::Stall                     ? "stall"
                                                      : "normal";
    // Steps are stored even when the answer is not a stall, so they survive a change of answer.
    return apps::PropertyListFile::write(fileSystem, std::string(file),
        Value::dict({ { answerKey, answerName }, { stepsKey, stallSteps }, { paceKey, pace } }));
}

} // namespace outside
