#include "ui/Switch.h"

#include "ui/Classes.h"

#include <nlohmann/json.hpp>

namespace ui {

std::shared_ptr<Switch> Switch::create(gfx::Rect frame)
{
    return std::make_shared<Switch>(frame);
}

Switch::Switch(gfx::Rect frame)
    : Control({ frame.origin, standardSize })
{
    setObjectClass(uiClass("UISwitch"));
}

void Switch::setOn(bool on, bool)
{
    if (on == m_on)
        return;
    m_on = on;
    setNeedsDisplay();
}

void Switch::touchUpInside()
{
    setOn(!m_on, true);
    sendActions(ControlEvent::ValueChanged);
}

void Switch::dumpProperties(nlohmann::ordered_json& entry) const
{
    entry["on"] = m_on;
    Control::dumpProperties(entry);
}

} // namespace ui
