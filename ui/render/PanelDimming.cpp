#include "ui/render/PanelDimming.h"

#include <cairo.h>
#include <cmath>

namespace ui::render {

void PanelDimming::paintUnderAlert(gfx::Context& context, const gfx::Rect& screen)
{
    // The shade changes slowly across the screen, so it is worked out on a grid of one pixel
    // every shadeStep points and stretched over the screen with bilinear smoothing: the same
    // picture within a fraction of a level, for a small part of the cost of a radial
    // gradient worked out at every pixel of the screen.
    constexpr double shadeStep = 8;
    int columns = static_cast<int>(std::ceil(screen.width() / shadeStep)) + 1;
    int rows = static_cast<int>(std::ceil(screen.height() / shadeStep)) + 1;
    cairo_surface_t* grid = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns, rows);
    {
        cairo_t* small = cairo_create(grid);
        // Pixel (i, j) holds the shade at the screen point (i, j) * shadeStep.
        cairo_translate(small, 0.5, 0.5);
        cairo_scale(small, 1 / shadeStep, 1 / shadeStep);
        gfx::Point c { screen.width() / 2, screen.height() / 2 };
        double reach = std::hypot(screen.width(), screen.height()) / 2;
        cairo_pattern_t* shade = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, reach);
        cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.25);
        cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.65);
        cairo_set_source(small, shade);
        cairo_set_operator(small, CAIRO_OPERATOR_SOURCE);
        cairo_paint(small);
        cairo_pattern_destroy(shade);
        cairo_destroy(small);
    }

    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_translate(cr, screen.x(), screen.y());
    cairo_pattern_t* stretched = cairo_pattern_create_for_surface(grid);
    cairo_matrix_t toGrid;
    cairo_matrix_init_scale(&toGrid, 1 / shadeStep, 1 / shadeStep);
    cairo_matrix_translate(&toGrid, shadeStep / 2, shadeStep / 2);
    cairo_pattern_set_matrix(stretched, &toGrid);
    cairo_pattern_set_filter(stretched, CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(stretched, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, stretched);
    cairo_rectangle(cr, 0, 0, screen.width(), screen.height());
    cairo_fill(cr);
    cairo_pattern_destroy(stretched);
    cairo_restore(cr);
    cairo_surface_destroy(grid);
}

void PanelDimming::paintUnderSheet(gfx::Context& context, const gfx::Rect& screen)
{
    auto scope = context.saveState();
    context.setFillColor(gfx::Color::black().withAlpha(0.4));
    context.fillRect(screen);
}

} // namespace ui::render
