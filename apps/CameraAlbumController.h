#pragma once

// The camera album: the Camera Roll's page inside a navigation controller, which the camera page
// presents (from its image well or a swipe) and "Done" takes away.

#include "ui/NavigationController.h"

namespace apps {

class CameraAlbumController : public ui::NavigationController {
public:
    static std::shared_ptr<CameraAlbumController> create();

    CameraAlbumController();
};

} // namespace apps
