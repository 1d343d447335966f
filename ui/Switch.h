#pragma once

// An on/off switch. A tap flips it and sends the value-changed actions;
// setting the value from code sends nothing.

#include "ui/Control.h"

namespace ui {

class Switch : public Control {
public:
    // The switch's own size, whatever size the frame asks for.
    static constexpr gfx::Size standardSize { 79, 27 };

    static std::shared_ptr<Switch> create(gfx::Rect frame = {});

    explicit Switch(gfx::Rect frame = {});

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);

    void dumpProperties(nlohmann::ordered_json& entry) const override;

protected:
    void touchUpInside() override;

private:
    bool m_on { false };
};

} // namespace ui
