#include "runtime/Class.h"

namespace runtime {

Class::Class(std::string name, std::shared_ptr<Class> superclass)
    : name_(std::move(name))
    , superclass_(std::move(superclass))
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
    auto found = methods_.find(selector);
    return found == methods_.end() ? nullptr : &found->second;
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
    auto found = methods_.find(selector);
    if (found != methods_.end())
        found->second = std::move(method);
    else
        methods_.emplace(std::string(selector), std::move(method));
}

} // namespace runtime
