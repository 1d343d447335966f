#pragma once

// The camera page of the iPhone and the iPod touch: the camera page under its own class name.

#include "apps/PLCameraPageController.h"

namespace apps {

class PLPhoneCameraPageController : public PLCameraPageController {
public:
    PLPhoneCameraPageController();
};

} // namespace apps
