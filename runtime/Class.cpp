#include "runtime/Class.h"

namespace runtime {

Class::Class(std::string name, std::shared_ptr<Class> superclass)
    : m_name(std::move(name))
    , m_superclass(std::move(superclass))
{
}

bool Class::isSubclassOf(std::string_view className) const
{
    for (const Class* cls = this; cls != nullptr; cls = cls->superclass()) {
        if (cls->name() == className)
            return true;
    }
    return false;
}

const Method* Class::ownMethod(std::string_view selector) const
{
    auto found = m_methods.find(selector);
    return found == m_methods.end() ? nullptr : &found->second;
}

const Method* Class::lookup(std::string_view selector) const
{
    for (const Class* cls = this; cls != nullptr; cls = cls->superclass()) {
        if (const Method* method = cls->ownMethod(selector))
            return method;
    }
    return nullptr;
}

void Class::setMethod(std::string_view selector, Method method)
{
    auto found = m_methods.find(selector);
    if (found != m_methods.end())
        found->second = std::move(method);
    else
        m_methods.emplace(std::string(selector), std::move(method));
}

} // namespace runtime
