#pragma once

// The button a navigation bar shows for a bar button item, or its back
// button. It reads the item's title, style and enabled state as they are now,
// and a tap triggers the item.

#include "ui/Button.h"

namespace ui {

class NavigationButton : public Button {
public:
    NavigationButton(std::shared_ptr<BarButtonItem> item, bool isBackButton);

    const std::shared_ptr<BarButtonItem>& item() const { return m_item; }
    bool isBackButton() const { return m_isBackButton; }
    // The item's state: a disabled item takes no taps.
    bool isItemEnabled() const;

    void dumpProperties(nlohmann::ordered_json& entry) const override;

protected:
    void touchUpInside() override;

private:
    std::shared_ptr<BarButtonItem> m_item;
    bool m_isBackButton;
};

} // namespace ui
