#include "ui/ScrollView.h"

#include "ui/Classes.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace ui {

std::shared_ptr<ScrollView> ScrollView::create(gfx::Rect frame)
{
    return std::make_shared<ScrollView>(frame);
}

ScrollView::ScrollView(gfx::Rect frame)
    : View(frame)
{
    setObjectClass(uiClass("UIScrollView"));
    setClipsToBounds(true);
}

void ScrollView::setContentSize(gfx::Size size)
{
    m_contentSize = size;
    setNeedsLayout();
}

void ScrollView::setContentOffset(gfx::Point offset, bool)
{
    setBounds({ offset, bounds().size });
}

void ScrollView::scrollRectToVisible(gfx::Rect rect, bool animated)
{
    gfx::Rect visible = bounds();
    gfx::Point offset = visible.origin;
    if (rect.maxY() > visible.maxY())
        offset.y = rect.maxY() - visible.height();
    if (rect.minY() < offset.y)
        offset.y = rect.minY();
    if (rect.maxX() > visible.maxX())
        offset.x = rect.maxX() - visible.width();
    if (rect.minX() < offset.x)
        offset.x = rect.minX();
    offset.x = std::clamp(offset.x, 0.0, std::max(0.0, m_contentSize.width - visible.width()));
    offset.y = std::clamp(offset.y, 0.0, std::max(0.0, m_contentSize.height - visible.height()));
    setContentOffset(offset, animated);
}

void ScrollView::dumpProperties(nlohmann::ordered_json& entry) const
{
    entry["contentSize"] = { m_contentSize.width, m_contentSize.height };
    entry["contentOffset"] = { contentOffset().x, contentOffset().y };
}

} // namespace ui
