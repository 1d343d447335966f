#pragma once

// The bar at the top of a navigation controller: the title of the top item,
// its left and right buttons, and a back button to the item below (unless the
// top item has a left button or hides the back button). Buttons are
// NavigationButton subviews, rebuilt whenever the items change, each as wide
// as its title needs.

#include "gfx/Font.h"
#include "ui/View.h"

#include <functional>
#include <string_view>
#include <vector>

namespace ui {

// With the phone's numbering.
enum class BarStyle { Default = 0, Black = 1, BlackTranslucent = 2 };

class NavigationBar : public View {
public:
    static constexpr double height = 44;
    // A button keeps this much room on each side of its title; a back button has its point
    // on the left besides.
    static constexpr double buttonTitlePadding = 8;
    static constexpr double backButtonPointWidth = 10;

    static gfx::Font titleFont() { return gfx::Font::boldSystem(20); }
    static gfx::Font buttonFont() { return gfx::Font::boldSystem(12); }
    // The width of a button showing the title.
    static double buttonWidthFor(std::string_view title, bool isBackButton);

    explicit NavigationBar(gfx::Rect frame = {});
    ~NavigationBar() override;

    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle style);

    // The items of the controllers on the stack, bottom first.
    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return m_items; }
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items);
    std::shared_ptr<NavigationItem> topItem() const;
    // The title shown in the middle of the bar.
    std::string title() const;
    // Where the title goes, in the bar's own coordinates: centred in the bar, moved off centre
    // only as far as keeps it clear of the buttons, and cut to the room between them only
    // when it cannot fit there. Empty without a title or without room for it.
    gfx::Rect titleFrame() const;

    // Run by the back button.
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }

    // Told after a button of the bar ran its item's action (the back button
    // included), so the controller that owns the bar can react to the press.
    using ButtonObserver = std::function<void(const NavigationButton&)>;
    void setButtonObserver(ButtonObserver observer) { m_buttonObserver = std::move(observer); }
    void buttonPressed(const NavigationButton& button);

    void layoutSubviews() override;
    void dumpProperties(nlohmann::ordered_json& entry) const override;

private:
    void rebuildButtons();
    bool isRightButton(const NavigationButton& button) const;
    void clearObservers();

    BarStyle m_barStyle { BarStyle::Default };
    std::vector<std::shared_ptr<NavigationItem>> m_items;
    std::vector<std::shared_ptr<NavigationButton>> m_buttons;
    std::function<void()> m_backAction;
    ButtonObserver m_buttonObserver;
};

} // namespace ui
