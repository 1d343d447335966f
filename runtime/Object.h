#pragma once

// The base of every object of the interface and list layers that the phone
// would answer class questions about: it knows its class object, so class
// names, kind-of tests and message sends through the runtime work as they do
// on the phone.
//
// A derived C++ class hands its class object to this base; a further derived
// class refines it with setObjectClass() in its own constructor, so the most
// derived class wins, as on the phone.

#include "runtime/Class.h"

#include <memory>
#include <string>
#include <string_view>

namespace runtime {

class Object {
public:
    explicit Object(Class& objectClass);
    virtual ~Object();

    Class& objectClass() const { return *m_class; }
    const std::string& className() const { return m_class->name(); }
    // True when the object's class is the named class or inherits from it.
    bool isKindOfClass(std::string_view className) const;
    bool isMemberOfClass(std::string_view className) const;

protected:
    void setObjectClass(Class& objectClass);

private:
    std::shared_ptr<Class> m_class;
};

} // namespace runtime
