#include "ui/ImageView.h"

#include "ui/Classes.h"
#include "ui/Image.h"

#include <nlohmann/json.hpp>

namespace ui {

std::shared_ptr<ImageView> ImageView::create(gfx::Rect frame)
{
    return std::make_shared<ImageView>(frame);
}

std::shared_ptr<ImageView> ImageView::create(std::shared_ptr<Image> image)
{
    gfx::Rect frame;
    if (image)
        frame.size = image->size();
    auto view = create(frame);
    view->setImage(std::move(image));
    return view;
}

ImageView::ImageView(gfx::Rect frame)
    : View(frame)
{
    setObjectClass(uiClass("UIImageView"));
    setUserInteractionEnabled(false);
}

void ImageView::setImage(std::shared_ptr<Image> image)
{
    if (image == m_image)
        return;
    m_image = std::move(image);
    setNeedsDisplay();
}

void ImageView::dumpProperties(nlohmann::ordered_json& entry) const
{
    entry["image"] = m_image ? nlohmann::ordered_json(m_image->path()) : nlohmann::ordered_json();
}

} // namespace ui
