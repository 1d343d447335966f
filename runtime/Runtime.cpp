#include "runtime/Runtime.h"

#include <stdexcept>

namespace runtime {

Class& Runtime::registerClass(std::string_view name, std::string_view superclassName)
{
    std::shared_ptr<Class> superclass;
    if (!superclassName.empty()) {
        auto found = classes_.find(superclassName);
        if (found == classes_.end())
            throw std::logic_error("class '" + std::string(name) + "' registered under '"
                + std::string(superclassName) + "', which is not loaded in this process");
        superclass = found->second;
    }

    if (auto existing = classes_.find(name); existing != classes_.end()) {
        Class& cls = *existing->second;
        const std::string previous = cls.superclass() ? cls.superclass()->name() : std::string();
        if (previous != superclassName)
            throw std::logic_error("class '" + std::string(name) + "' is already loaded under '"
                + previous + "', not under '" + std::string(superclassName) + "'");
        return cls;
    }

    auto cls = std::make_shared<Class>(std::string(name), std::move(superclass));
    classes_.emplace(std::string(name), cls);
    return *cls;
}

Class* Runtime::getClass(std::string_view name) const
{
    auto found = classes_.find(name);
    return found == classes_.end() ? nullptr : found->second.get();
}

bool Runtime::isKindOf(std::string_view className, std::string_view ancestorName) const
{
    const Class* cls = getClass(className);
    return cls != nullptr && cls->isSubclassOf(ancestorName);
}

} // namespace runtime
