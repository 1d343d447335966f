/*
 * Loads and saves, as a property list, how a helper is to answer: the kind of answer, the number
 * of steps and the pace. Reading starts from a default-constructed value and overwrites only the
 * fields whose stored entries pass their checks, so a file that cannot be read or parsed gives the
 * defaults without an error. Writing reports its failures to the caller instead.
 */
#include "apps/InventorianBehaviour.h"

#include "device/FileSystem.h"
#include "foundation/PropertyList.h"

namespace apps {

using foundation::Value;

namespace {

constexpr const char* answerKey = "Answer";
constexpr const char* stepsKey = "Steps";
constexpr const char* paceKey = "Pace";

} // namespace

InventorianBehaviour InventorianBehaviour::read(const device::FileSystem& fileSystem)
{
    InventorianBehaviour behaviour;
    auto bytes = fileSystem.readFile(file);
    if (!bytes.ok())
        return behaviour;
    auto stored = foundation::readPropertyList(bytes.bytes, Value::Type::Dictionary);
    if (!stored)
        return behaviour;
    // Text other than the two names below keeps the default answer, so "normal" needs no branch.
    std::string answer = stored->get(answerKey).description();
    if (answer == "silent")
        behaviour.answer = Answer::Silent;
    else if (answer == "stall")
        behaviour.answer = Answer::Stall;
    // A negative count is ignored; zero is accepted.
    if (auto steps = stored->get(stepsKey).asInteger(); steps && *steps >= 0)
        behaviour.stallSteps = static_cast<int>(*steps);
    if (auto pace = stored->get(paceKey).asReal(); pace && *pace >= 0)
        behaviour.pace = *pace;
    return behaviour;
}

foundation::Result<void> InventorianBehaviour::write(device::FileSystem& fileSystem) const
{
    const char* answerName = answer == Answer::Silent ? "silent"
        : answer == Answer::Stall                     ? "stall"
                                                      : "normal";
    Value stored
        = Value::dict({ { answerKey, answerName }, { stepsKey, stallSteps }, { paceKey, pace } });
    auto bytes = foundation::writePropertyList(stored, foundation::Format::Xml);
    if (!bytes)
        return bytes.error();
    // The folder is the path up to its last slash, made before the file is written into it.
    std::string path(file);
    if (!fileSystem.createDirectories(path.substr(0, path.rfind('/')))
        || !fileSystem.writeFileAtomically(file, bytes.value()))
        return foundation::Error { "cannot write " + path };
    return {};
}

} // namespace apps
