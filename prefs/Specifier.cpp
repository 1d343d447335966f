#include "prefs/Specifier.h"

#include "prefs/Classes.h"
#include "prefs/ListController.h"

namespace prefs {

std::shared_ptr<Specifier> Specifier::create(
    std::string label, CellKind kind, std::string identifier)
{
    return std::make_shared<Specifier>(std::move(label), kind, std::move(identifier));
}

Specifier::Specifier(std::string label, CellKind kind, std::string identifier)
    : runtime::Object(loadedClass("PSSpecifier"))
    , m_identifier(std::move(identifier))
    , m_label(std::move(label))
    , m_kind(kind)
{
}

foundation::Value Specifier::property(std::string_view key) const
{
    return m_properties.get(key);
}

void Specifier::setProperty(std::string_view key, foundation::Value value)
{
    m_properties.set(key, std::move(value));
}

void Specifier::removeProperty(std::string_view key)
{
    m_properties.erase(key);
}

void Specifier::setKeyboardType(ui::KeyboardType keyboard, ui::AutocapitalizationType autoCaps,
    ui::AutocorrectionType autoCorrection)
{
    m_keyboardType = keyboard;
    m_autoCaps = autoCaps;
    m_autoCorrection = autoCorrection;
}

foundation::Value Specifier::ownValue() const
{
    if (const auto* value = m_properties.find(valueKey); value != nullptr && !value->isNull())
        return *value;
    return property(defaultKey);
}

foundation::Value Specifier::performGetter()
{
    if (auto page = target())
        return page->readPreferenceValue(*this);
    return ownValue();
}

void Specifier::performSetter(const foundation::Value& value)
{
    if (auto page = target())
        page->setPreferenceValue(value, *this);
    else
        setProperty(valueKey, value);
}

} // namespace prefs
