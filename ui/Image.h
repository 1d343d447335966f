#pragma once

// A picture for image views and buttons: a decoded bitmap together with the
// device path it was read from (which the screen dump shows).

#include "gfx/Image.h"
#include "runtime/Object.h"

#include <memory>
#include <string>

namespace ui {

class Image : public runtime::Object {
public:
    // The PNG file at the device path of the current device; null when the file
    // is missing or is no PNG image, as the phone answers nothing then.
    static std::shared_ptr<Image> withContentsOfFile(const std::string& devicePath);
    // An image of a bitmap made elsewhere; the name stands in for a path.
    static std::shared_ptr<Image> withBitmap(gfx::Image bitmap, std::string name = {});

    Image(gfx::Image bitmap, std::string path);

    const gfx::Image& bitmap() const { return m_bitmap; }
    gfx::Size size() const { return m_bitmap.size(); }
    const std::string& path() const { return m_path; }

private:
    gfx::Image m_bitmap;
    std::string m_path;
};

} // namespace ui
