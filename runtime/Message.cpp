#include "runtime/Message.h"

namespace runtime {

void throwUnrecognizedSelector(const Class& cls, std::string_view selector)
{
    throw std::logic_error("unrecognized selector '" + std::string(selector)
        + "' sent to an instance of '" + cls.name() + "'");
}

void throwInheritedSignatureMismatch(const Class& cls, std::string_view selector,
    const Method& inherited, const std::type_info& requested)
{
    throw std::logic_error("selector '" + std::string(selector) + "' on class '" + cls.name()
        + "' used with signature " + typeName(requested)
        + " but the inherited implementation has signature " + inherited.signatureName());
}

} // namespace runtime
