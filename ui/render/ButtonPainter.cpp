#include "ui/render/ButtonPainter.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/render/Palette.h"
#include "ui/render/Shapes.h"
#include "ui/render/TextDrawing.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace ui::render {

namespace {

constexpr double disabledAlpha = 0.45;

void paintRoundedRect(gfx::Context& context, const Button& button, gfx::Rect bounds)
{
    gfx::Rect shape = bounds.inset(0.5, 0.5);
    context.beginPath();
    Shapes::addRoundedRect(context, shape, Shapes::Corners::all(9));
    if (button.isHighlighted())
        Shapes::fillVertical(context, shape, { Palette::selectionTop, Palette::selectionBottom });
    else
        Shapes::fillVertical(context, shape, { gfx::Color::white(), gfx::Color::white(0.97) });
    auto scope = context.saveState();
    context.setStrokeColor(gfx::Color::rgb(0.55, 0.58, 0.63));
    context.beginPath();
    Shapes::addRoundedRect(context, shape, Shapes::Corners::all(9));
    context.strokePath();
}

// The round marks of the small button kinds: a blue disc with a white chevron or plus, or
// an "i" in a ring.
void paintMark(gfx::Context& context, ButtonType type, gfx::Rect bounds)
{
    double diameter = std::min({ bounds.width(), bounds.height(), 22.0 });
    gfx::Rect disc { bounds.midX() - diameter / 2, bounds.midY() - diameter / 2, diameter,
        diameter };
    auto scope = context.saveState();
    if (type == ButtonType::InfoLight || type == ButtonType::InfoDark) {
        gfx::Color ink = type == ButtonType::InfoLight ? gfx::Color::white()
                                                       : gfx::Color::rgb(0.30, 0.34, 0.42);
        context.setStrokeColor(ink);
        context.setLineWidth(2);
        context.strokeEllipseInRect(disc.inset(1, 1));
        TextDrawing::Style style;
        style.font = gfx::Font::boldSystem(diameter * 0.7);
        style.color = ink;
        TextDrawing::drawLine(context, "i", disc, style);
        return;
    }
    Shapes::paintDetailDisc(context, disc);
    context.setStrokeColor(gfx::Color::white());
    context.setLineWidth(2.5);
    context.beginPath();
    double unit = diameter / 22;
    gfx::Point c = disc.center();
    if (type == ButtonType::ContactAdd) {
        context.moveTo(c.x - 5 * unit, c.y);
        context.addLineTo(c.x + 5 * unit, c.y);
        context.moveTo(c.x, c.y - 5 * unit);
        context.addLineTo(c.x, c.y + 5 * unit);
    } else {
        context.moveTo(c.x - 2 * unit, c.y - 5 * unit);
        context.addLineTo(c.x + 3 * unit, c.y);
        context.addLineTo(c.x - 2 * unit, c.y + 5 * unit);
    }
    context.strokePath();
}

void paintGlow(gfx::Context& context, gfx::Rect bounds)
{
    // A soft white disc in the middle, as the phone shows under a finger.
    double radius = std::min(bounds.width(), bounds.height()) / 2 + 6;
    gfx::Point c = bounds.center();
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, radius);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(glow, 0.5, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, c.x, c.y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_restore(cr);
}

} // namespace

void ButtonPainter::paint(gfx::Context& context, View& view, gfx::Rect bounds) const
{
    auto& button = static_cast<Button&>(view);
    switch (button.buttonType()) {
    case ButtonType::RoundedRect:
        paintRoundedRect(context, button, bounds);
        break;
    case ButtonType::DetailDisclosure:
    case ButtonType::InfoLight:
    case ButtonType::InfoDark:
    case ButtonType::ContactAdd:
        paintMark(context, button.buttonType(), bounds);
        return;
    case ButtonType::Custom:
        break;
    }

    auto scope = context.saveState();
    if (!button.isEnabled())
        context.setAlpha(disabledAlpha);
    auto image = button.currentImage();
    auto title = button.currentTitle();
    gfx::Size imageSize = image ? image->size() : gfx::Size {};
    double gap = image && title ? 4 : 0;
    double titleWidth = title ? context.measureText(*title, button.titleFont()).width : 0;
    double available = std::max(0.0, bounds.width() - imageSize.width - gap);
    titleWidth = std::min(titleWidth, available);
    double x
        = bounds.minX() + std::round((bounds.width() - imageSize.width - gap - titleWidth) / 2);
    if (image) {
        context.drawImage(image->bitmap(),
            { x, bounds.minY() + std::round((bounds.height() - imageSize.height) / 2),
                imageSize.width, imageSize.height });
        x += imageSize.width + gap;
    }
    if (title) {
        TextDrawing::Style style;
        style.font = button.titleFont();
        bool pressedRoundRect
            = button.buttonType() == ButtonType::RoundedRect && button.isHighlighted();
        style.color = pressedRoundRect ? gfx::Color::white() : button.currentTitleColor();
        TextDrawing::drawLine(
            context, *title, { x, bounds.minY(), titleWidth, bounds.height() }, style);
    }
    if (button.showsTouchWhenHighlighted() && button.isHighlighted())
        paintGlow(context, bounds);
}

} // namespace ui::render
