#include "ui/NavigationBar.h"

#include "ui/BarButtonItem.h"
#include "ui/Classes.h"
#include "ui/NavigationButton.h"
#include "ui/NavigationItem.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace ui {

namespace {

constexpr double buttonHeight = 30;
constexpr double sideMargin = 5;

// A width that fits the title in the bar's button font.
double buttonWidth(const std::string& title)
{
    return std::max(50.0, 20 + 8.0 * static_cast<double>(title.size()));
}

} // namespace

NavigationBar::NavigationBar(gfx::Rect frame)
    : View(frame)
{
    setObjectClass(uiClass("UINavigationBar"));
}

NavigationBar::~NavigationBar()
{
    clearObservers();
}

void NavigationBar::setBarStyle(BarStyle style)
{
    m_barStyle = style;
    setNeedsDisplay();
}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const
{
    return m_items.empty() ? nullptr : m_items.back();
}

std::string NavigationBar::title() const
{
    auto top = topItem();
    return top ? top->title() : std::string();
}

void NavigationBar::clearObservers()
{
    for (auto& item : m_items)
        item->m_observer = nullptr;
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items)
{
    clearObservers();
    m_items = std::move(items);
    std::weak_ptr<View> weakSelf = weak_from_this();
    for (auto& item : m_items) {
        item->m_observer = [weakSelf] {
            if (auto self = std::static_pointer_cast<NavigationBar>(weakSelf.lock()))
                self->rebuildButtons();
        };
    }
    rebuildButtons();
}

void NavigationBar::rebuildButtons()
{
    for (auto& button : m_buttons)
        button->removeFromSuperview();
    m_buttons.clear();
    auto top = topItem();
    if (!top)
        return;
    std::shared_ptr<BarButtonItem> left = top->leftBarButtonItem();
    bool back = false;
    if (!left && !top->hidesBackButton() && m_items.size() > 1) {
        const auto& below = m_items[m_items.size() - 2];
        std::string title
            = below->backBarButtonItem() ? below->backBarButtonItem()->title() : below->title();
        std::weak_ptr<View> weakSelf = weak_from_this();
        left = BarButtonItem::create(
            title.empty() ? "Back" : title, BarButtonItemStyle::Bordered, [weakSelf] {
                if (auto self = std::static_pointer_cast<NavigationBar>(weakSelf.lock());
                    self && self->m_backAction) {
                    auto action = self->m_backAction;
                    action();
                }
            });
        back = true;
    }
    if (left) {
        auto button = std::make_shared<NavigationButton>(left, back);
        addSubview(button);
        m_buttons.push_back(std::move(button));
    }
    if (auto right = top->rightBarButtonItem()) {
        auto button = std::make_shared<NavigationButton>(right, false);
        addSubview(button);
        m_buttons.push_back(std::move(button));
    }
    setNeedsLayout();
    layoutSubviews();
}

void NavigationBar::buttonPressed(const NavigationButton& button)
{
    if (m_buttonObserver) {
        auto observer = m_buttonObserver;
        observer(button);
    }
}

void NavigationBar::layoutSubviews()
{
    double width = bounds().width();
    double y = (bounds().height() - buttonHeight) / 2;
    for (auto& button : m_buttons) {
        double buttonSize = buttonWidth(button->item()->title());
        bool isRight = topItem() && button->item() == topItem()->rightBarButtonItem()
            && !button->isBackButton();
        double x = isRight ? width - sideMargin - buttonSize : sideMargin;
        button->setFrame({ x, y, buttonSize, buttonHeight });
    }
}

void NavigationBar::dumpProperties(nlohmann::ordered_json& entry) const
{
    entry["title"] = title();
    entry["barStyle"] = static_cast<int>(m_barStyle);
}

} // namespace ui
