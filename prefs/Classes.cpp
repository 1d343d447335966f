#include "prefs/Classes.h"

#include "device/Process.h"
#include "prefs/TableCell.h"
#include "runtime/Runtime.h"
#include "ui/Classes.h"

#include <stdexcept>
#include <string>

namespace prefs {

namespace {

// Superclasses come before their subclasses.
constexpr ui::ClassEntry layerClasses[] = {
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
    ui::registerMissingClasses(runtime, layerClasses);
    TableCell::defineMethods(*runtime.getClass("PSTableCell"));
}

runtime::Class& loadedClass(std::string_view name)
{
    if (auto* found = ui::findClassRegisteringLayer(name, registerClasses))
        return *found;
    throw std::logic_error("the class " + std::string(name) + " is not loaded in "
        + device::Process::current().bundleIdentifier());
}

} // namespace prefs
