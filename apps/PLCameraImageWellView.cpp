/*
 * A button that shows a picture scaled to fit inside it. A new picture is sent as a runtime
 * message, whose built-in implementation calls showThumbnail; that keeps the image and lays out
 * the inner image view.
 */
#include "apps/PLCameraImageWellView.h"

#include "apps/PhotoLibraryClasses.h"
#include "runtime/Message.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace apps {

void PLCameraImageWellView::defineMethods(runtime::Class& cls)
{
    runtime::defineMethod<ThumbnailSignature>(
        cls, "setThumbnailImage:", [](runtime::Object& self, std::shared_ptr<ui::Image> image) {
            static_cast<PLCameraImageWellView&>(self).showThumbnail(std::move(image));
        });
}

std::shared_ptr<PLCameraImageWellView> PLCameraImageWellView::create(gfx::Rect frame)
{
    auto well = std::make_shared<PLCameraImageWellView>(frame);
    // Wells are to be made through create: the constructor makes the picture view but does not add
    // it.
    well->addSubview(well->m_picture);
    return well;
}

PLCameraImageWellView::PLCameraImageWellView(gfx::Rect frame)
    : ui::Button(ui::ButtonType::Custom, frame)
{
    setObjectClass(cameraClass("PLCameraImageWellView"));
    setAccessibilityLabel(label);
    setBackgroundColor(gfx::Color::white(0.2));
    m_picture = ui::ImageView::create(bounds());
    // Touches go to the well.
    m_picture->setUserInteractionEnabled(false);
}

void PLCameraImageWellView::showThumbnail(std::shared_ptr<ui::Image> image)
{
    // Kept separately, since the parameter is moved into the image view at the end.
    m_thumbnail = image;
    const gfx::Rect well = bounds();
    // Stays empty for a null or empty image, which also avoids dividing by a zero size.
    gfx::Rect fitted;
    if (image && !image->size().isEmpty()) {
        const gfx::Size size = image->size();
        // The smaller ratio keeps the whole picture visible: 240 by 320 in a well of 56 by 56
        // gives 0.175, so 42 by 56 placed at x 7, y 0.
        const double scale = std::min(well.width() / size.width, well.height() / size.height);
        const double width = size.width * scale;
        const double height = size.height * scale;
        fitted = { (well.width() - width) / 2, (well.height() - height) / 2, width, height };
    }
    m_picture->setFrame(fitted);
    m_picture->setImage(std::move(image));
}

void PLCameraImageWellView::setThumbnailImage(std::shared_ptr<ui::Image> image)
{
    runtime::send<ThumbnailSignature>(*this, "setThumbnailImage:", std::move(image));
}

void PLCameraImageWellView::dumpProperties(nlohmann::ordered_json& entry) const
{
    ui::Button::dumpProperties(entry);
    auto image = thumbnailImage();
    entry["thumbnail"] = image ? image->path() : std::string();
}

} // namespace apps
