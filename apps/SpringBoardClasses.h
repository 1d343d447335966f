#pragma once

// The class objects of the home screen ("SBIconModel", "SBIconController", "SBUIController",
// "SBAppSwitcherController", "SBIconViewMap", ...) in the home screen's runtime, with the
// methods libraries loaded into the home screen may replace. The home screen registers them
// before any library loads, so a library's load hook finds them.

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

} // namespace apps
