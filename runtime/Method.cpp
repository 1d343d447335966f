#include "runtime/Method.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace runtime {

std::string typeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !demangled)
        return type.name();
    return demangled.get();
}

void Method::throwSignatureMismatch(
    std::string_view selector, const std::type_info& requested) const
{
    throw std::logic_error("selector '" + std::string(selector) + "' used with signature "
        + typeName(requested) + " but its implementation has signature " + signatureName());
}

} // namespace runtime
