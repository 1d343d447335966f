#include "runtime/Object.h"

namespace runtime {

Object::Object(Class& objectClass)
    : m_class(objectClass.shared_from_this())
{
}

Object::~Object() = default;

bool Object::isKindOfClass(std::string_view className) const
{
    return m_class->isSubclassOf(className);
}

bool Object::isMemberOfClass(std::string_view className) const
{
    return m_class->name() == className;
}

void Object::setObjectClass(Class& objectClass)
{
    m_class = objectClass.shared_from_this();
}

} // namespace runtime
