#pragma once

// What a view controller shows in the navigation bar while it is on top: a
// title, buttons at the left and right, and the back button that a
// controller pushed after it shows.

#include "runtime/Object.h"
#include "ui/Forward.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

class NavigationItem : public runtime::Object {
public:
    explicit NavigationItem(std::string title = {});

    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    // The back button shown while a later controller is on top (its title is
    // used); null means a back button titled after this item.
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

private:
    friend class NavigationBar;

    void changed();

    std::string m_title;
    std::shared_ptr<BarButtonItem> m_left;
    std::shared_ptr<BarButtonItem> m_right;
    std::shared_ptr<BarButtonItem> m_back;
    bool m_hidesBackButton { false };
    // Set by the bar showing the item, so changes show at once.
    std::function<void()> m_observer;
};

} // namespace ui
