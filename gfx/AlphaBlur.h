#pragma once

#include <cairo.h>

namespace gfx {

// Softens an A8 image surface in place with three box-blur passes each way, which comes
// close to a Gaussian blur whose standard deviation is about the radius (in pixels).
void blurAlpha(cairo_surface_t* alphaSurface, int radius);

} // namespace gfx
