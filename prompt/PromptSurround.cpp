#include "prompt/PromptSurround.h"

#include "gfx/Context.h"
#include "ui/DeviceInfo.h"

#include <cmath>

namespace kestrum {

std::shared_ptr<PromptSurround> PromptSurround::create()
{
    return std::make_shared<PromptSurround>();
}

PromptSurround::PromptSurround()
{
    // One screen beyond the box on every side: the box lies on the screen, so whatever its
    // position, the screen lies inside this frame.
    gfx::Rect screen = ui::DeviceInfo::screenBounds();
    setFrame({ -screen.width(), -screen.height(), 3 * screen.width(), 3 * screen.height() });
    setBackgroundColor(gfx::Color::clear());
    setUserInteractionEnabled(false);
}

gfx::Rect PromptSurround::boxRect() const
{
    auto box = superview();
    if (!box)
        return {};
    gfx::Rect bounds = box->bounds();
    gfx::Rect frame = this->frame();
    return { bounds.x() - frame.x(), bounds.y() - frame.y(), bounds.width(), bounds.height() };
}

void PromptSurround::drawRect(gfx::Context& context, gfx::Rect rect)
{
    context.setFillColor(gfx::Color::black());
    gfx::Rect box = boxRect();
    if (box.width() <= 0 || box.height() <= 0) {
        context.fillRect(rect);
        return;
    }
    // The hole shrinks to whole points of the screen, so the black meets the box's own black
    // with no seam where an edge of the box falls between two pixels; the box draws its
    // outline further in.
    gfx::Rect onScreen = superview()->frame();
    const double left = box.minX() + (std::ceil(onScreen.minX()) - onScreen.minX());
    const double top = box.minY() + (std::ceil(onScreen.minY()) - onScreen.minY());
    const double right = box.maxX() - (onScreen.maxX() - std::floor(onScreen.maxX()));
    const double bottom = box.maxY() - (onScreen.maxY() - std::floor(onScreen.maxY()));
    gfx::Rect hole { left, top, right - left, bottom - top };
    // Above, below, then left and right of the box; a part the box leaves no room for is empty.
    auto fill = [&context](double x, double y, double width, double height) {
        if (width > 0 && height > 0)
            context.fillRect({ x, y, width, height });
    };
    fill(rect.minX(), rect.minY(), rect.width(), hole.minY() - rect.minY());
    fill(rect.minX(), hole.maxY(), rect.width(), rect.maxY() - hole.maxY());
    fill(rect.minX(), hole.minY(), hole.minX() - rect.minX(), hole.height());
    fill(hole.maxX(), hole.minY(), rect.maxX() - hole.maxX(), hole.height());
}

} // namespace kestrum
