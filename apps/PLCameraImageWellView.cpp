#include "apps/PLCameraImageWellView.h"

#include "apps/PhotoLibraryClasses.h"
#include "runtime/Message.h"
#include "ui/Image.h"

#include <nlohmann/json.hpp>

namespace apps {

void PLCameraImageWellView::defineMethods(runtime::Class& cls)
{
    runtime::defineMethod<ThumbnailSignature>(
        cls, "setThumbnailImage:", [](runtime::Object& self, std::shared_ptr<ui::Image> image) {
            static_cast<PLCameraImageWellView&>(self).setImage(std::move(image));
        });
}

std::shared_ptr<PLCameraImageWellView> PLCameraImageWellView::create(gfx::Rect frame)
{
    return std::make_shared<PLCameraImageWellView>(frame);
}

PLCameraImageWellView::PLCameraImageWellView(gfx::Rect frame)
    : ui::Button(ui::ButtonType::Custom, frame)
{
    setObjectClass(cameraClass("PLCameraImageWellView"));
    setAccessibilityLabel(label);
    setBackgroundColor(gfx::Color::white(0.2));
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
