#include "ui/BarButtonItem.h"

#include "ui/Classes.h"

namespace ui {

std::shared_ptr<BarButtonItem> BarButtonItem::create(
    std::string title, BarButtonItemStyle style, Action action)
{
    return std::make_shared<BarButtonItem>(std::move(title), style, std::move(action));
}

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, Action action)
    : runtime::Object(uiClass("UIBarButtonItem"))
    , m_title(std::move(title))
    , m_style(style)
    , m_action(std::move(action))
{
}

bool BarButtonItem::trigger()
{
    if (!m_enabled || !m_action)
        return false;
    // The action may replace itself (or the item may lose its last owner).
    Action action = m_action;
    action();
    return true;
}

} // namespace ui
