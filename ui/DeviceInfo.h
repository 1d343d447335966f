#pragma once

// What the phone tells about itself: its model and system version, from the
// current device's configuration, and the size of its screen.

#include "gfx/Geometry.h"
#include "runtime/Object.h"

#include <memory>
#include <string>

namespace ui {

class DeviceInfo : public runtime::Object {
public:
    // The device the current process runs on.
    static std::shared_ptr<DeviceInfo> currentDevice();
    // The screen of the current device, in points.
    static gfx::Rect screenBounds();

    DeviceInfo(std::string model, std::string systemVersion, std::string name);

    // "iPhone", "iPod touch" or "iPad".
    const std::string& model() const { return m_model; }
    const std::string& systemVersion() const { return m_systemVersion; }
    const std::string& systemName() const { return m_systemName; }
    // The name the owner gave the phone.
    const std::string& name() const { return m_name; }

private:
    std::string m_model;
    std::string m_systemVersion;
    std::string m_systemName { "iPhone OS" };
    std::string m_name;
};

} // namespace ui
