#pragma once

// The class objects of the list framework (PSSpecifier, PSViewController,
// PSListController, PSSetupController, PSTableCell and its kinds) in a
// process's runtime, so pages and cells answer class names and kind-of tests
// as on the phone, and the cell's refresh can be replaced by a library.

#include "runtime/Forward.h"

#include <string_view>

namespace prefs {

// Registers the interface layer's classes, then this layer's, with the
// methods other code may replace; classes already there are kept, and so are
// their methods.
void registerClasses(runtime::Runtime& runtime);

// The loaded class of that name in the current process. The framework's own
// classes are registered on first use; any other class must have been
// registered already (by the bundle that brings it): otherwise
// std::logic_error, as making an object of an unloaded class is a
// programming error.
runtime::Class& loadedClass(std::string_view name);

} // namespace prefs
