#include "runtime/Object.h"

namespace runtime {

Object::Object(Class& objectClass)
    : class_(objectClass.shared_from_this())
{
}

Object::~Object() = default;

bool Object::isKindOfClass(std::string_view className) const
{
    return class_->isSubclassOf(className);
}

bool Object::isMemberOfClass(std::string_view className) const
{
    return class_->name() == className;
}

void Object::setObjectClass(Class& objectClass)
{
    class_ = objectClass.shared_from_this();
}

} // namespace runtime
