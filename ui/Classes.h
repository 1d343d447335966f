#pragma once

// The class objects of this layer (UIView, UILabel, UIViewController, ...) in a
// process's runtime, so the objects of this layer answer class names and
// kind-of tests as on the phone, and the replaceable methods of view
// controllers can be hooked.

#include "runtime/Forward.h"

#include <string_view>

namespace ui {

// Registers every class of this layer in the runtime, with the methods other
// code may replace; classes already there are kept, and so are their methods.
void registerClasses(runtime::Runtime& runtime);

// The named class of this layer in the current process, registering the
// layer's classes there on first use. An unknown name is a programming error
// (std::logic_error).
runtime::Class& uiClass(std::string_view name);

} // namespace ui
