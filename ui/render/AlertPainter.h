#pragma once

// The standard background of an alert (the image view an alert stands on until someone
// takes it away): a rounded dark-blue translucent panel with a white edge and a glossy
// band across its top. The alert's texts, fields and buttons are drawn over it.

#include "ui/render/Painter.h"

namespace ui::render {

class AlertPainter : public Painter {
public:
    // The name the standard alert background image goes by.
    static constexpr const char* backgroundImageName = "UIAlertViewBackground";

    // True for the image view an alert stands on.
    static bool isAlertBackground(const View&);

    void paint(gfx::Context&, View&, gfx::Rect bounds) const override;
};

} // namespace ui::render
