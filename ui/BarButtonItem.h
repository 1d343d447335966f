#pragma once

// A button of a navigation bar: a title, a style and an action, which runs
// when the owner taps the button while the item is enabled.

#include "runtime/Object.h"
#include "ui/Forward.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

// With the phone's numbering; a done item is drawn highlighted.
enum class BarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };

class BarButtonItem : public runtime::Object {
public:
    using Action = std::function<void()>;

    static std::shared_ptr<BarButtonItem> create(std::string title,
        BarButtonItemStyle style = BarButtonItemStyle::Plain, Action action = {});

    BarButtonItem(std::string title, BarButtonItemStyle style, Action action);

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    BarButtonItemStyle style() const { return m_style; }
    void setStyle(BarButtonItemStyle style) { m_style = style; }
    const Action& action() const { return m_action; }
    void setAction(Action action) { m_action = std::move(action); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // What a tap does: runs the action when the item is enabled; true when it ran.
    bool trigger();

private:
    std::string m_title;
    BarButtonItemStyle m_style;
    Action m_action;
    bool m_enabled { true };
    int m_tag { 0 };
};

} // namespace ui
