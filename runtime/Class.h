#pragma once

// A class object: a name, a superclass and a method table for the methods that
// can be replaced at run time. Class objects are made by a Runtime and shared
// with the objects of that class, so an object never outlives its class.

#include "runtime/Method.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace runtime {

class Class : public std::enable_shared_from_this<Class> {
public:
    Class(std::string name, std::shared_ptr<Class> superclass);

    const std::string& name() const { return m_name; }
    Class* superclass() const { return m_superclass.get(); }
    std::shared_ptr<Class> superclassPointer() const { return m_superclass; }

    // True when this class is the named class or inherits from it.
    bool isSubclassOf(std::string_view className) const;

    // The method defined on this class itself, or nothing.
    const Method* ownMethod(std::string_view selector) const;
    // The method found first along the chain from this class up, or nothing.
    const Method* lookup(std::string_view selector) const;
    // Defines or replaces this class's own method for the selector.
    void setMethod(std::string_view selector, Method method);

private:
    std::string m_name;
    std::shared_ptr<Class> m_superclass;
    std::map<std::string, Method, std::less<>> m_methods;
};

} // namespace runtime
