#include "apps/SpringBoardClasses.h"

#include "apps/SBAppSwitcherController.h"
#include "apps/SBIconController.h"
#include "apps/SBIconModel.h"
#include "apps/SBIconViewMap.h"
#include "apps/SBLockScreenViewController.h"
#include "apps/SBUIController.h"
#include "device/Device.h"
#include "runtime/Runtime.h"
#include "ui/Classes.h"

#include <stdexcept>
#include <string>

namespace apps {

namespace {

// Superclasses come before their subclasses.
constexpr ui::ClassEntry springBoardClasses[] = {
    { "SBIconModel", "NSObject" },
    { "SBIconController", "NSObject" },
    { "SBUIController", "NSObject" },
    { "SBAppSwitcherController", "NSObject" },
    { "SBIconViewMap", "NSObject" },
    { "SBIcon", "NSObject" },
    { "SBApplicationIcon", "SBIcon" },
    { "SBFolderIcon", "SBIcon" },
    { "SBIconView", "UIView" },
    { "SBLockScreenViewController", "UIViewController" },
};

} // namespace

void registerSpringBoardClasses(runtime::Runtime& runtime)
{
    ui::registerClasses(runtime);
    const bool loaded = runtime.getClass(springBoardClasses[0].first) != nullptr;
    ui::registerMissingClasses(runtime, springBoardClasses);
    if (loaded)
        return;
    SBIconModel::defineMethods(*runtime.getClass("SBIconModel"));
    SBIconController::defineMethods(*runtime.getClass("SBIconController"));
    SBUIController::defineMethods(*runtime.getClass("SBUIController"));
    SBAppSwitcherController::defineMethods(*runtime.getClass("SBAppSwitcherController"));
    SBIconViewMap::defineMethods(*runtime.getClass("SBIconViewMap"));
    SBLockScreenViewController::defineMethods(*runtime.getClass("SBLockScreenViewController"));
}

runtime::Class& springBoardClass(std::string_view name)
{
    if (auto* found = ui::findClassRegisteringLayer(name, registerSpringBoardClasses))
        return *found;
    throw std::logic_error("no class of the home screen is named " + std::string(name));
}

void requireHomeScreen(const device::Process& process, std::string_view what)
{
    if (process.bundleIdentifier() != device::Device::homeScreenIdentifier)
        throw std::logic_error(
            std::string(what) + " lives in the home screen, not in " + process.bundleIdentifier());
}

} // namespace apps
