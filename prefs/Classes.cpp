#include "prefs/Classes.h"

#include "device/Process.h"
#include "prefs/TableCell.h"
#include "runtime/Runtime.h"
#include "ui/Classes.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace prefs {

namespace {

// Superclasses come before their subclasses.
constexpr std::pair<const char*, const char*> layerClasses[] = {
    { "PSSpecifier", "NSObject" },
    { "PSViewController", "UIViewController" },
    { "PSListController", "PSViewController" },
    { "PSSetupController", "UINavigationController" },
    { "PSTableCell", "UITableViewCell" },
    { "PSSwitchTableCell", "PSTableCell" },
    { "PSEditableTableCell", "PSTableCell" },
};

} // namespace

void registerClasses(runtime::Runtime& runtime)
{
    ui::registerClasses(runtime);
    for (const auto& [name, superclass] : layerClasses) {
        if (runtime.getClass(name) == nullptr)
            runtime.registerClass(name, superclass);
    }
    TableCell::defineMethods(*runtime.getClass("PSTableCell"));
}

runtime::Class& loadedClass(std::string_view name)
{
    auto& runtime = device::Process::current().runtime();
    if (auto* found = runtime.getClass(name))
        return *found;
    registerClasses(runtime);
    if (auto* found = runtime.getClass(name))
        return *found;
    throw std::logic_error("the class " + std::string(name) + " is not loaded in "
        + device::Process::current().bundleIdentifier());
}

} // namespace prefs
