#include "ui/render/PanelDimming.h"

#include <cairo.h>
#include <cmath>

namespace ui::render {

void PanelDimming::paintUnderAlert(gfx::Context& context, const gfx::Rect& screen)
{
    gfx::Point c = screen.center();
    double reach = std::hypot(screen.width(), screen.height()) / 2;
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_pattern_t* shade = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, reach);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.25);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.65);
    cairo_set_source(cr, shade);
    cairo_rectangle(cr, screen.x(), screen.y(), screen.width(), screen.height());
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
}

void PanelDimming::paintUnderSheet(gfx::Context& context, const gfx::Rect& screen)
{
    auto scope = context.saveState();
    context.setFillColor(gfx::Color::black().withAlpha(0.4));
    context.fillRect(screen);
}

} // namespace ui::render
