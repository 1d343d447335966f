#pragma once

// The class objects of this layer (UIView, UILabel, UIViewController, ...) in a
// process's runtime, so the objects of this layer answer class names and
// kind-of tests as on the phone, and the replaceable methods of view
// controllers can be hooked.

#include "runtime/Forward.h"

#include <span>
#include <string_view>
#include <utility>

namespace ui {

// One entry of a layer's class table: the class's name and its superclass's ("" for a root).
using ClassEntry = std::pair<const char*, const char*>;

// Registers each class of the table that is not loaded yet, in table order (so superclasses
// come first); classes already loaded are kept as they are.
void registerMissingClasses(runtime::Runtime& runtime, std::span<const ClassEntry> table);

// The named class in the current process, after running registerLayer there when it is not
// loaded yet; nothing when it is still not loaded then.
runtime::Class* findClassRegisteringLayer(
    std::string_view name, void (*registerLayer)(runtime::Runtime&));

// Registers every class of this layer in the runtime, with the methods other
// code may replace; classes already there are kept, and so are their methods.
void registerClasses(runtime::Runtime& runtime);

// The named class of this layer in the current process, registering the
// layer's classes there on first use. An unknown name is a programming error
// (std::logic_error).
runtime::Class& uiClass(std::string_view name);

} // namespace ui
