#include "runtime/Runtime.h"

#include <stdexcept>

namespace runtime {

Class& Runtime::registerClass(std::string_view name, std::string_view superclassName)
{
    std::shared_ptr<Class> superclass;
    if (!superclassName.empty()) {
        auto found = m_classes.find(superclassName);
        if (found == m_classes.end())
            throw std::logic_error("class '" + std::string(name) + "' registered under '"
                + std::string(superclassName) + "', which is not loaded in this process");
        superclass = found->second;
    }

    if (auto existing = m_classes.find(name); existing != m_classes.end()) {
        Class& cls = *existing->second;
        const std::string previous = cls.superclass() ? cls.superclass()->name() : std::string();
        if (previous != superclassName)
            throw std::logic_error("class '" + std::string(name) + "' is already loaded under '"
                + previous + "', not under '" + std::string(superclassName) + "'");
        return cls;
    }

    auto cls = std::make_shared<Class>(std::string(name), std::move(superclass));
    m_classes.emplace(std::string(name), cls);
    return *cls;
}

Class* Runtime::getClass(std::string_view name) const
{
    auto found = m_classes.find(name);
    return found == m_classes.end() ? nullptr : found->second.get();
}

bool Runtime::isKindOf(std::string_view className, std::string_view ancestorName) const
{
    const Class* cls = getClass(className);
    return cls != nullptr && cls->isSubclassOf(ancestorName);
}

} // namespace runtime
