#pragma once

// The camera's image well: a small button at the foot of the camera page showing the newest
// picture, scaled to fit the well whole and centred in it; a tap opens the camera album. Its
// accessibility label is "Camera Roll".
//
// "setThumbnailImage:" (void(std::shared_ptr<ui::Image>)) is sent through the runtime, so a
// library can replace the picture the well shows.

#include "ui/Button.h"

#include <memory>

namespace runtime {
class Class;
}

namespace ui {
class ImageView;
}

namespace apps {

class PLCameraImageWellView : public ui::Button {
public:
    using ThumbnailSignature = void(std::shared_ptr<ui::Image>);
    static constexpr const char* label = "Camera Roll";
    static constexpr double size = 56;

    static void defineMethods(runtime::Class& cls);
    static std::shared_ptr<PLCameraImageWellView> create(gfx::Rect frame);

    explicit PLCameraImageWellView(gfx::Rect frame);

    // Shows the picture (null: an empty well), through the runtime.
    void setThumbnailImage(std::shared_ptr<ui::Image> image);
    std::shared_ptr<ui::Image> thumbnailImage() const { return m_thumbnail; }

    void dumpProperties(nlohmann::ordered_json& entry) const override;

private:
    void showThumbnail(std::shared_ptr<ui::Image> image);

    std::shared_ptr<ui::Image> m_thumbnail;
    std::shared_ptr<ui::ImageView> m_picture; // the thumbnail, sized to fit inside the well
};

} // namespace apps
