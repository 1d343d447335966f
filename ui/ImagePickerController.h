#pragma once

// The system's picture picker: a navigation controller that an application presents to take a
// picture with the camera (source type 1) or to choose one from the Camera Roll (source types 0
// and 2, a photo grid). "Cancel" dismisses it; choosing a picture tells the picker's owner, who
// dismisses it. The picker's class is "UIImagePickerController", so a library can tell a picker
// from other presented controllers.

#include "ui/NavigationController.h"

#include <functional>
#include <string>

namespace ui {

class ImagePickerController : public NavigationController {
public:
    // The phone's numbering of picture sources.
    enum class SourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

    using PickAction = std::function<void(const std::string& devicePath)>;

    static std::shared_ptr<ImagePickerController> create(SourceType sourceType);

    explicit ImagePickerController(SourceType sourceType);

    SourceType sourceType() const { return m_sourceType; }
    // The picture chosen from the grid, by device path; without an action the picker just
    // dismisses itself.
    void setPickAction(PickAction action) { m_pick = std::move(action); }

private:
    void build();
    void cancel();
    void picked(const std::string& devicePath);

    SourceType m_sourceType;
    PickAction m_pick;
};

} // namespace ui
