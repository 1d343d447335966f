#include "prefs/Bundle.h"

#include "ui/ViewController.h"

namespace prefs {

Bundle::Bundle(std::string name)
    : m_name(std::move(name))
{
}

std::string Bundle::path() const
{
    return std::string(folder) + "/" + m_name + ".bundle";
}

void Bundle::addClass(std::string name, std::string superclass, ControllerFactory::Factory factory)
{
    m_classes.push_back({ std::move(name), std::move(superclass), std::move(factory) });
}

} // namespace prefs
