#include "ui/NavigationButton.h"

#include "ui/BarButtonItem.h"
#include "ui/Classes.h"
#include "ui/NavigationBar.h"

#include <nlohmann/json.hpp>

namespace ui {

NavigationButton::NavigationButton(std::shared_ptr<BarButtonItem> item, bool isBackButton)
    : Button(ButtonType::Custom)
    , m_item(std::move(item))
    , m_isBackButton(isBackButton)
{
    setObjectClass(uiClass("UINavigationButton"));
    setTitle(m_item->title());
}

bool NavigationButton::isItemEnabled() const
{
    return m_item->isEnabled();
}

void NavigationButton::touchUpInside()
{
    // The action may rebuild the bar's buttons, taking this one off the bar.
    auto self = shared_from_this();
    auto bar = std::dynamic_pointer_cast<NavigationBar>(superview());
    if (m_item->trigger() && bar)
        bar->buttonPressed(*this);
}

void NavigationButton::dumpProperties(nlohmann::ordered_json& entry) const
{
    entry["title"] = m_item->title();
    entry["style"] = static_cast<int>(m_item->style());
    entry["enabled"] = m_item->isEnabled();
    if (m_isBackButton)
        entry["back"] = true;
}

} // namespace ui
