#include "ui/render/ImageViewPainter.h"

#include "ui/Image.h"
#include "ui/ImageView.h"

namespace ui::render {

void ImageViewPainter::paint(gfx::Context& context, View& view, gfx::Rect bounds) const
{
    const auto& image = static_cast<ImageView&>(view).image();
    if (!image || bounds.isEmpty())
        return;
    context.drawImage(image->bitmap(), bounds);
}

} // namespace ui::render
