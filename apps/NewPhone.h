#pragma once

// What a new phone carries before its owner touches it: the applications of the built-in home
// screen data (their folders and icon pictures, the installation list, the arrangement of the
// home screen) and the wallpaper. Tests and programs prepare a fresh device with it, then
// install the home screen and the Settings application.

#include "foundation/Result.h"

namespace device {
class Device;
}

namespace apps {

class NewPhone {
public:
    static foundation::Result<void> prepare(device::Device& device);
};

} // namespace apps
