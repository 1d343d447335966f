#include "ui/NavigationBar.h"

#include "gfx/TextLayout.h"
#include "ui/BarButtonItem.h"
#include "ui/Classes.h"
#include "ui/NavigationButton.h"
#include "ui/NavigationItem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace ui {

namespace {

constexpr double barButtonHeight = 30;
constexpr double barSideMargin = 5;
// The least room kept between the title and a button.
constexpr double titleSpacing = 8;

double textWidth(std::string_view text, const gfx::Font& font)
{
    return gfx::TextLayout::measure(text, font, {}).width;
}

} // namespace

double NavigationBar::buttonWidthFor(std::string_view title, bool isBackButton)
{
    return textWidth(title, buttonFont()) + 2 * buttonTitlePadding
        + (isBackButton ? backButtonPointWidth : 0);
}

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

bool NavigationBar::isRightButton(const NavigationButton& button) const
{
    auto top = topItem();
    return top && !button.isBackButton() && button.item() == top->rightBarButtonItem();
}

void NavigationBar::layoutSubviews()
{
    double width = bounds().width();
    double y = (bounds().height() - barButtonHeight) / 2;
    for (auto& button : m_buttons) {
        double buttonSize = buttonWidthFor(button->item()->title(), button->isBackButton());
        double x = isRightButton(*button) ? width - barSideMargin - buttonSize : barSideMargin;
        button->setFrame({ x, y, buttonSize, barButtonHeight });
    }
}

gfx::Rect NavigationBar::titleFrame() const
{
    std::string text = title();
    if (text.empty())
        return {};
    gfx::Rect area = bounds();
    // The room the buttons leave between them.
    double left = area.minX() + titleSpacing;
    double right = area.maxX() - titleSpacing;
    for (const auto& button : m_buttons) {
        if (button->isHidden())
            continue;
        gfx::Rect frame = button->frame();
        if (isRightButton(*button))
            right = std::min(right, frame.minX() - titleSpacing);
        else
            left = std::max(left, frame.maxX() + titleSpacing);
    }
    if (right <= left)
        return {};
    double width = std::min(textWidth(text, titleFont()), right - left);
    double x = std::clamp(std::round(area.midX() - width / 2), left, right - width);
    return { x, area.minY(), width, area.height() };
}

void NavigationBar::dumpProperties(nlohmann::ordered_json& entry) const
{
    entry["title"] = title();
    entry["barStyle"] = static_cast<int>(m_barStyle);
}

} // namespace ui
