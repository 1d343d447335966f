#pragma once

// The class objects of the home screen ("SBIconModel", "SBIconController", "SBUIController",
// "SBAppSwitcherController", "SBIconViewMap", ...) in the home screen's runtime, with the
// methods libraries loaded into the home screen may replace. The home screen registers them
// before any library loads, so a library's load hook finds them.

#include "device/Process.h"

#include <string_view>

namespace runtime {
class Class;
class Runtime;
} // namespace runtime

namespace apps {

// Registers the classes that are not loaded yet, with their replaceable methods; classes
// already loaded keep their methods (a library's replacement included).
void registerSpringBoardClasses(runtime::Runtime& runtime);

// The named class in the current process, registering the home screen's classes there on
// first use; an unknown name is a programming error (std::logic_error).
runtime::Class& springBoardClass(std::string_view name);

// Throws std::logic_error, naming the object asked for, unless the process is the home
// screen's.
void requireHomeScreen(const device::Process& process, std::string_view what);

// The home screen's one object of type T (its icon model, its controllers), made on first use;
// the current process must be the home screen's.
template <class T> T& homeScreenObject(std::string_view what)
{
    device::Process& process = device::Process::current();
    requireHomeScreen(process, what);
    return process.local<T>();
}

} // namespace apps
