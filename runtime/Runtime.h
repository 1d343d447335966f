#pragma once

// The classes loaded in one process. A class exists in a process only once it
// has been registered there: getClass() answers nothing for any other name,
// which is how code finds out whether a framework is loaded.

#include "runtime/Class.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace runtime {

class Runtime {
public:
    // Registers a class under the given, already registered, superclass (none
    // for a root class). Registering a loaded class again with the same
    // superclass returns it; a different superclass or an unknown superclass
    // is a programming error (std::logic_error).
    Class& registerClass(std::string_view name, std::string_view superclassName = {});

    // The loaded class of that name, or nothing.
    Class* getClass(std::string_view name) const;

    // True when the class is loaded and is the ancestor or inherits from it.
    bool isKindOf(std::string_view className, std::string_view ancestorName) const;

private:
    std::map<std::string, std::shared_ptr<Class>, std::less<>> m_classes;
};

} // namespace runtime
