#include "ui/render/SwitchPainter.h"

#include "ui/Switch.h"
#include "ui/render/Shapes.h"
#include "ui/render/TextDrawing.h"

#include <cairo.h>

namespace ui::render {

void SwitchPainter::paint(gfx::Context& context, View& view, gfx::Rect bounds) const
{
    auto& control = static_cast<Switch&>(view);
    bool on = control.isOn();
    gfx::Rect pill = bounds.inset(0.5, 0.5);
    double radius = pill.height() / 2;
    double knobSize = bounds.height();
    double knobX = on ? bounds.maxX() - knobSize : bounds.minX();

    // A disabled switch fades as a whole, so the track does not show through the knob.
    bool faded = !control.isEnabled();
    if (faded)
        cairo_push_group(context.cairo());

    // The track: the blue part reaches from the left edge to the knob's middle, the pale part
    // from there to the right edge, so the knob always sits where they meet.
    {
        auto clip = context.saveState();
        context.beginPath();
        Shapes::addRoundedRect(context, pill, Shapes::Corners::all(radius));
        context.clip();
        double split = knobX + knobSize / 2;
        context.beginPath();
        context.addRect({ bounds.minX(), bounds.minY(), split - bounds.minX(), bounds.height() });
        Shapes::fillVertical(context, bounds,
            { gfx::Color::rgb(0.00, 0.33, 0.80), gfx::Color::rgb(0.16, 0.52, 0.96),
                gfx::Color::rgb(0.26, 0.60, 0.98) });
        context.beginPath();
        context.addRect({ split, bounds.minY(), bounds.maxX() - split, bounds.height() });
        Shapes::fillVertical(context, bounds,
            { gfx::Color::white(0.86), gfx::Color::white(0.97), gfx::Color::white() });

        TextDrawing::Style style;
        style.font = gfx::Font::boldSystem(16);
        if (on) {
            style.color = gfx::Color::white();
            style.shadowColor = gfx::Color::black().withAlpha(0.35);
            TextDrawing::drawLine(context, "ON",
                { bounds.minX(), bounds.minY(), bounds.width() - knobSize, bounds.height() },
                style);
        } else {
            style.color = gfx::Color::white(0.45);
            style.shadowColor = gfx::Color::white();
            style.shadowOffset = { 0, 1 };
            TextDrawing::drawLine(context, "OFF",
                { bounds.minX() + knobSize, bounds.minY(), bounds.width() - knobSize,
                    bounds.height() },
                style);
        }
    }

    // The sunken edge: darker above than below.
    {
        auto scope = context.saveState();
        context.beginPath();
        Shapes::addRoundedRect(context, pill, Shapes::Corners::all(radius));
        context.setStrokeColor(gfx::Color::black().withAlpha(0.4));
        context.strokePath();
    }

    gfx::Rect knob { knobX, bounds.minY(), knobSize, knobSize };
    knob = knob.inset(0.5, 0.5);
    context.beginPath();
    context.addEllipseInRect(knob);
    Shapes::fillVertical(context, knob, { gfx::Color::white(0.82), gfx::Color::white(0.99) });
    {
        auto scope = context.saveState();
        context.setStrokeColor(gfx::Color::white(0.55));
        context.strokeEllipseInRect(knob);
    }
    if (faded) {
        cairo_pop_group_to_source(context.cairo());
        cairo_paint_with_alpha(context.cairo(), 0.5);
    }
}

} // namespace ui::render
