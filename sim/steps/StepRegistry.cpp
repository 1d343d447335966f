/*
 * Gathers the step entries of the listed families into one list, indexes them by name and answers
 * lookups from that index. The index is built on the first call that needs it and shared by later
 * ones. A name defined twice stops the build with an exception.
 */
#include "sim/steps/StepRegistry.h"

#include "sim/steps/CompanionSteps.h"
#include "sim/steps/DeviceSteps.h"
#include "sim/steps/DragSteps.h"
#include "sim/steps/HomeScreenSteps.h"
#include "sim/steps/PictureSteps.h"
#include "sim/steps/ScreenSteps.h"
#include "sim/steps/SecretSteps.h"
#include "sim/steps/SleepButtonSteps.h"
#include "sim/steps/TableSteps.h"
#include "sim/steps/TileSteps.h"

#include <stdexcept>
#include <unordered_map>

namespace sim {

namespace {

// The families of steps, one line each.
using Family = std::vector<StepEntry> (*)();
constexpr Family families[] = {
    ScreenSteps::entries,
    DeviceSteps::entries,
    HomeScreenSteps::entries,
    CompanionSteps::entries,
    TileSteps::entries,
    SleepButtonSteps::entries,
    TableSteps::entries,
    SecretSteps::entries,
    PictureSteps::entries,
    DragSteps::entries,
};

std::vector<StepEntry> gather()
{
    std::vector<StepEntry> all;
    for (Family family : families) {
        for (StepEntry& entry : family())
            all.push_back(std::move(entry));
    }
    return all;
}

struct Index {
    std::vector<StepEntry> entries = gather();
    // Must stay declared after entries: members are initialised in declaration order, and the map
    // points into that vector, which therefore must not grow or be replaced afterwards.
    std::unordered_map<std::string_view, const StepEntry*> byName = makeByName(entries);

    static std::unordered_map<std::string_view, const StepEntry*> makeByName(
        const std::vector<StepEntry>& entries)
    {
        std::unordered_map<std::string_view, const StepEntry*> byName;
        for (const StepEntry& entry : entries) {
            // Two entries of one name would leave one of them unplayable.
            if (!byName.emplace(entry.form.name, &entry).second)
                throw std::logic_error(
                    "the step '" + std::string(entry.form.name) + "' is defined twice");
        }
        return byName;
    }
};

const Index& index()
{
    // If building throws, the static stays uninitialised and the next call tries again.
    static const Index index;
    return index;
}

} // namespace

const std::vector<StepEntry>& StepRegistry::entries()
{
    return index().entries;
}

const StepEntry* StepRegistry::find(std::string_view name)
{
    const auto& byName = index().byName;
    auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

bool StepRegistry::isPrefix(std::string_view word)
{
    for (const StepEntry& entry : entries()) {
        std::string_view name = entry.form.name;
        // A space must follow the word directly: expect is a prefix of expect nowhere, where
        // name[6] is a space, but lock is not one of lock-screen, where name[4] is a hyphen. The
        // size test comes first to keep that index in range.
        if (name.size() > word.size() && name.starts_with(word) && name[word.size()] == ' ')
            return true;
    }
    return false;
}

} // namespace sim
