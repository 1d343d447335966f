#include "ui/ScreenCoverage.h"

#include "gfx/Surface.h"
#include "ui/DeviceInfo.h"
#include "ui/Renderer.h"

namespace ui {

ScreenCoverage::Shown ScreenCoverage::around(Application& application, const gfx::Rect& box)
{
    const gfx::Rect screen = DeviceInfo::screenBounds();
    const gfx::Surface surface = Renderer::renderScreen(application);
    Shown shown;
    for (double y = 0.5; y < screen.height(); y += 2) {
        for (double x = 0.5; x < screen.width(); x += 2) {
            if (box.contains({ x, y }))
                continue;
            const gfx::Pixel pixel = surface.pixelAt({ x, y });
            if (pixel.r <= 4 && pixel.g <= 4 && pixel.b <= 4)
                continue;
            ++shown.points;
            if (!shown.first)
                shown.first = gfx::Point { x, y };
        }
    }
    return shown;
}

} // namespace ui
