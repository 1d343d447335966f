#include "ui/NavigationItem.h"

#include "ui/Classes.h"

namespace ui {

NavigationItem::NavigationItem(std::string title)
    : runtime::Object(uiClass("UINavigationItem"))
    , m_title(std::move(title))
{
}

void NavigationItem::changed()
{
    if (m_observer) {
        auto observer = m_observer;
        observer();
    }
}

void NavigationItem::setTitle(std::string title)
{
    m_title = std::move(title);
    changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool)
{
    m_left = std::move(item);
    changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool)
{
    m_right = std::move(item);
    changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    m_back = std::move(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    m_hidesBackButton = hides;
    changed();
}

} // namespace ui
