#pragma once

// A view showing one image, scaled to its bounds. Takes no touches unless told.

#include "ui/View.h"

namespace ui {

class ImageView : public View {
public:
    static std::shared_ptr<ImageView> create(gfx::Rect frame = {});
    // A view the size of the image (an empty view for no image).
    static std::shared_ptr<ImageView> create(std::shared_ptr<Image> image);

    explicit ImageView(gfx::Rect frame = {});

    const std::shared_ptr<Image>& image() const { return m_image; }
    void setImage(std::shared_ptr<Image> image);

    void dumpProperties(nlohmann::ordered_json& entry) const override;

private:
    std::shared_ptr<Image> m_image;
};

} // namespace ui
